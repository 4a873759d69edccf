// The table control on Qt: a QTableWidget that selects whole rows, moves its selection by the keys
// the window layer names, activates on Enter and double-click, copies a row on Ctrl+C, and fits
// its columns to their texts whenever the rows or the font change.
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include "platform/Cp1251.h"
#include "platform/qt/QtInternals.h"

namespace rcf::platform::qt {

namespace {

class QtTable;

// The widget hands the keys it owns to its handle; the rest (Tab above all) go on as usual.
class TableWidget final : public QTableWidget {
 public:
  TableWidget(QtTable* handle, QWidget* parent) : QTableWidget(parent), handle_(handle) {}
  void detach() { handle_ = nullptr; }
  int pageRows() const {
    const int row = rowCount() > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
    return row > 0 ? viewport()->height() / row : 1;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtTable* handle_;
};

Qt::Alignment AlignmentOf(TextAlign align) {
  const Qt::Alignment horizontal = align == TextAlign::Right    ? Qt::AlignRight
                                   : align == TextAlign::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
  return horizontal | Qt::AlignVCenter;
}

class QtTable final : public QtControl<TableCommon> {
 public:
  QtTable(QtSystem& system, QtWindow& window)
      : QtControl<TableCommon>(system, &window, new TableWidget(this, window.client())) {
    tabStop_ = true;
    QTableWidget* t = table();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false);  // Tab leaves the table for the window's next tab stop
    t->setWordWrap(false);
    t->setShowGrid(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setHighlightSections(false);
    t->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, t,
                     [this](const QModelIndex& now, const QModelIndex& before) {
                       if (programmatic_ || now.row() == before.row()) return;
                       Guarded([this] { reportSelectionChange(); });
                     });
    QObject::connect(t, &QAbstractItemView::doubleClicked, t, [this](const QModelIndex& at) {
      if (at.isValid() && at.row() == currentRow()) Guarded([this] { reportActivate(); });
    });
  }
  ~QtTable() override {
    dropHandlers();
    // The widget goes after this handle's members: it must call nothing of it on the way.
    if (QTableWidget* t = table()) {
      static_cast<TableWidget*>(t)->detach();
      QObject::disconnect(t->selectionModel(), nullptr, t, nullptr);
      QObject::disconnect(t, &QAbstractItemView::doubleClicked, nullptr, nullptr);
    }
  }

  void setColumns(const std::vector<TableColumn>& columns) override {
    QTableWidget* t = table();
    if (t == nullptr) return;
    const Quiet quiet(*this);
    t->setRowCount(0);
    t->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < t->columnCount(); ++c) {
      const TableColumn& column = columns[static_cast<std::size_t>(c)];
      auto* header = new QTableWidgetItem(ToQt(column.header));
      header->setTextAlignment(AlignmentOf(column.align));
      t->setHorizontalHeaderItem(c, header);
    }
    aligns_.clear();
    for (const TableColumn& column : columns) aligns_.push_back(column.align);
    t->resizeColumnsToContents();
  }
  int columnCount() const override { return widget_ ? table()->columnCount() : 0; }
  std::string headerText(int column) const override {
    if (!widget_ || column < 0 || column >= table()->columnCount()) return {};
    const QTableWidgetItem* item = table()->horizontalHeaderItem(column);
    return item != nullptr ? FromQt(item->text()) : std::string();
  }
  void setRows(const std::vector<std::vector<std::string>>& rows) override {
    QTableWidget* t = table();
    if (t == nullptr) return;
    const Quiet quiet(*this);
    t->clearSelection();
    t->setCurrentIndex(QModelIndex());
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < t->rowCount(); ++r) {
      const auto& cells = rows[static_cast<std::size_t>(r)];
      for (int c = 0; c < t->columnCount(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        auto* item = new QTableWidgetItem(i < cells.size() ? ToQt(cells[i]) : QString());
        item->setTextAlignment(AlignmentOf(aligns_[i]));
        t->setItem(r, c, item);
      }
    }
    t->clearSelection();
    t->setCurrentIndex(QModelIndex());
    fit();
  }
  int rowCount() const override { return widget_ ? table()->rowCount() : 0; }
  std::string cellText(int row, int column) const override {
    if (!widget_) return {};
    const QTableWidgetItem* item = table()->item(row, column);
    return item != nullptr ? FromQt(item->text()) : std::string();
  }
  int currentRow() const override {
    if (!widget_) return -1;
    const QModelIndex at = table()->selectionModel()->currentIndex();
    return at.isValid() ? at.row() : -1;
  }
  void setCurrentRow(int row) override {
    if (!widget_) return;
    const Quiet quiet(*this);
    select(row);
  }
  int columnWidth(int column) const override {
    if (!widget_ || column < 0 || column >= table()->columnCount()) return 0;
    return table()->columnWidth(column);
  }
  void setFont(const Font& font) override {
    QtControl<TableCommon>::setFont(font);
    if (widget_) fit();
  }

  // The widget's keys; answers whether the table took the key.
  bool key(QKeyEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier && event->key() == Qt::Key_C) {
      const std::string text = selectedRowText();
      if (!text.empty()) system_.setClipboardText(ToUtf8(text));
      return true;
    }
    if (m != Qt::NoModifier) return false;
    const int row = currentRow(), count = rowCount();
    const int page = static_cast<TableWidget*>(table())->pageRows();
    switch (event->key()) {
      case Qt::Key_Up:
        return move(row < 0 ? 0 : row - 1);
      case Qt::Key_Down:
        return move(row + 1);
      case Qt::Key_Home:
        return move(0);
      case Qt::Key_End:
        return move(count - 1);
      case Qt::Key_PageUp:
        return move(PagedRow(row, count, page, false));
      case Qt::Key_PageDown:
        return move(PagedRow(row, count, page, true));
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (row >= 0) Guarded([this] { reportActivate(); });
        return true;  // never the window's default button
      default:
        return false;
    }
  }

 private:
  // The program's own changes report nothing.
  struct Quiet {
    explicit Quiet(QtTable& t) : table(t), was(t.programmatic_) { t.programmatic_ = true; }
    ~Quiet() { table.programmatic_ = was; }
    QtTable& table;
    bool was;
  };

  QTableWidget* table() const { return static_cast<QTableWidget*>(widget_.data()); }
  // Columns as wide as their texts, rows as high as a line of the font.
  void fit() {
    table()->resizeColumnsToContents();
    table()->resizeRowsToContents();
  }
  void select(int row) {
    QTableWidget* t = table();
    if (row < 0 || row >= t->rowCount()) {
      t->clearSelection();
      t->setCurrentIndex(QModelIndex());
      return;
    }
    const QModelIndex at = t->model()->index(row, 0);
    t->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t->scrollTo(at);
  }
  // A user's move within the rows; one outside them, or onto the same row, does nothing.
  bool move(int row) {
    if (row >= 0 && row < rowCount() && row != currentRow()) select(row);
    return true;
  }

  std::vector<TextAlign> aligns_;
  bool programmatic_ = false;
};

void TableWidget::keyPressEvent(QKeyEvent* event) {
  if (handle_ != nullptr && handle_->key(event)) {
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace

std::unique_ptr<TableControl> QtSystem::createTable(Window& parent) {
  return std::make_unique<QtTable>(*this, dynamic_cast<QtWindow&>(parent));
}

}  // namespace rcf::platform::qt
