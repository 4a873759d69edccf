// The table control on Qt: a QTableWidget that shows the common model's rows, selects whole rows,
// hands the keys the model moves by to it, reports a click's and a double-click's row, and fits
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

// The keys the table keeps; Enter never presses the window's default button.
using TableKey = TableCommon::TableKey;
constexpr struct {
  int key;
  TableKey taken;
} TableKeys[] = {{Qt::Key_Up, TableKey::Up},         {Qt::Key_Down, TableKey::Down},
                 {Qt::Key_Home, TableKey::Home},     {Qt::Key_End, TableKey::End},
                 {Qt::Key_PageUp, TableKey::PageUp}, {Qt::Key_PageDown, TableKey::PageDown},
                 {Qt::Key_Return, TableKey::Enter},  {Qt::Key_Enter, TableKey::Enter}};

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
    // A click moves the widget's current row by itself; the keys go through key() below.
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, t,
                     [this](const QModelIndex& now, const QModelIndex&) {
                       if (programmatic_) return;
                       Guarded([&] { selectedByToolkit(now.isValid() ? now.row() : -1); });
                     });
    QObject::connect(t, &QAbstractItemView::doubleClicked, t, [this](const QModelIndex& at) {
      if (at.isValid() && at.row() == currentRow()) Guarded([this] { userActivate(); });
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
      copySelectedRow(system_);
      return true;
    }
    if (m != Qt::NoModifier) return false;
    for (const auto& entry : TableKeys) {
      if (entry.key != event->key()) continue;
      const int page = static_cast<TableWidget*>(table())->pageRows();
      Guarded([&] { takeKey(entry.taken, page); });
      return true;
    }
    return false;
  }

 private:
  // The program's own changes, and the model's moves shown, report nothing of the widget's.
  struct Quiet {
    explicit Quiet(QtTable& t) : table(t), was(t.programmatic_) { t.programmatic_ = true; }
    ~Quiet() { table.programmatic_ = was; }
    QtTable& table;
    bool was;
  };

  void showColumns() override {
    QTableWidget* t = table();
    const Quiet quiet(*this);
    t->setRowCount(0);
    t->setColumnCount(columnCount());
    for (int c = 0; c < t->columnCount(); ++c) {
      const TableColumn& column = columns()[static_cast<std::size_t>(c)];
      auto* header = new QTableWidgetItem(ToQt(column.header));
      header->setTextAlignment(AlignmentOf(column.align));
      t->setHorizontalHeaderItem(c, header);
    }
    t->resizeColumnsToContents();
  }
  void showRows() override {
    QTableWidget* t = table();
    const Quiet quiet(*this);
    t->clearSelection();
    t->setCurrentIndex(QModelIndex());
    t->setRowCount(rowCount());
    for (int r = 0; r < t->rowCount(); ++r) {
      for (int c = 0; c < t->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(ToQt(cellText(r, c)));
        item->setTextAlignment(AlignmentOf(columns()[static_cast<std::size_t>(c)].align));
        t->setItem(r, c, item);
      }
    }
    t->clearSelection();
    t->setCurrentIndex(QModelIndex());
    fit();
  }
  void showSelection(int row) override {
    QTableWidget* t = table();
    const Quiet quiet(*this);
    if (row < 0) {
      t->clearSelection();
      t->setCurrentIndex(QModelIndex());
      return;
    }
    const QModelIndex at = t->model()->index(row, 0);
    t->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t->scrollTo(at);
  }

  QTableWidget* table() const { return static_cast<QTableWidget*>(widget_.data()); }
  // Columns as wide as their texts, rows as high as a line of the font.
  void fit() {
    table()->resizeColumnsToContents();
    table()->resizeRowsToContents();
  }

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
