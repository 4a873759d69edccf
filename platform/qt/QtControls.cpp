// The Qt widgets behind the window layer's controls: a main window with a client area and a
// status bar, QLineEdit, QComboBox and QLabel, each reporting what the elements rely on.
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/qt/QtInternals.h"

namespace rcf::platform::qt {

namespace {

Qt::Alignment Horizontal(TextAlign align) {
  switch (align) {
    case TextAlign::Right:
      return Qt::AlignRight;
    case TextAlign::Center:
      return Qt::AlignHCenter;
    case TextAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

// A status text's leading tabs choose its alignment, as in a Windows status bar.
QLabel* StatusLabel(std::string_view text) {
  int tabs = 0;
  while (tabs < 2 && tabs < static_cast<int>(text.size()) &&
         text[static_cast<std::size_t>(tabs)] == '\t')
    ++tabs;
  auto* label = new QLabel(ToQt(text.substr(static_cast<std::size_t>(tabs))));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((tabs == 0   ? Qt::AlignLeft
                       : tabs == 1 ? Qt::AlignHCenter
                                   : Qt::AlignRight) |
                      Qt::AlignVCenter);
  return label;
}

class StaticWidget final : public QLabel {
 public:
  StaticWidget(QtStatic* handle, QWidget* parent) : QLabel(parent), handle_(handle) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      Guarded([this] { handle_->clicked(); });
    }
  }

 private:
  QtStatic* handle_;
};

// The list: the wheel only while it has the focus, and a field left with a text that names no
// item shows the selected item's again.
class ListWidget final : public QComboBox {
 public:
  ListWidget(QtComboBox* handle, QWidget* parent) : QComboBox(parent), handle_(handle) {
    // A turn of the wheel must not pull the focus to a list the pointer merely passes.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus()) {
      QComboBox::wheelEvent(event);
    } else {
      event->ignore();
    }
  }
  void focusOutEvent(QFocusEvent* event) override {
    QComboBox::focusOutEvent(event);  // a field text that names an item chooses it here
    if (event->reason() != Qt::PopupFocusReason) Guarded([this] { handle_->fieldLeft(); });
  }

 private:
  QtComboBox* handle_;
};

}  // namespace

// ---- QtEdit ----

QtEdit::QtEdit(QtSystem& system, QtWindow& window)
    : QtControl<EditCommon>(system, &window, new QLineEdit(window.client())) {
  tabStop_ = true;
  QLineEdit* e = edit();
  e->setMaxLength(MaxEditLength);
  // textChanged comes for every change, the program's own included, before the change returns.
  QObject::connect(e, &QLineEdit::textChanged, e, [this] { Guarded([this] { reportChange(); }); });
}

QLineEdit* QtEdit::edit() const { return static_cast<QLineEdit*>(widget_.data()); }

std::string QtEdit::text() const { return widget_ ? FromQt(edit()->text()) : std::string(); }

void QtEdit::setText(std::string_view text) {
  if (!widget_) return;
  QLineEdit* e = edit();
  const QString value = ToQt(text).left(e->maxLength());
  // Qt keeps quiet about a text that stays the same; this control reports every setting.
  const bool same = e->text() == value;
  e->setText(value);
  GuardedApplication::RethrowFailure();  // the report failed inside Qt's signal: on to our caller
  if (same) reportChange();
}

int QtEdit::selectionStart() const {
  if (!widget_) return 0;
  const QLineEdit* e = edit();
  return CharsBefore(e->text(), e->hasSelectedText() ? e->selectionStart() : e->cursorPosition());
}

int QtEdit::selectionEnd() const {
  if (!widget_) return 0;
  const QLineEdit* e = edit();
  return CharsBefore(e->text(), e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition());
}

void QtEdit::setSelection(int start, int end) {
  if (!widget_) return;
  QLineEdit* e = edit();
  const int from = Utf16Position(e->text(), std::max(start, 0));
  const int to = Utf16Position(e->text(), std::max(end, 0));
  if (from == to) {
    e->deselect();
    e->setCursorPosition(to);
  } else {
    e->setSelection(from, to - from);
  }
}

void QtEdit::setAlignment(TextAlign align) {
  if (widget_) edit()->setAlignment(Horizontal(align) | Qt::AlignVCenter);
}

void QtEdit::setReadOnly(bool on) {
  if (widget_) edit()->setReadOnly(on);
}

void QtEdit::setPassword(bool on) {
  if (widget_) edit()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void QtEdit::setMaxLength(int length) {
  if (!widget_) return;
  edit()->setMaxLength(length <= 0 || length > MaxEditLength ? MaxEditLength : length);
  GuardedApplication::RethrowFailure();  // a shortened text was reported
}

int QtEdit::maxLength() const { return widget_ ? edit()->maxLength() : 0; }

// ---- QtComboBox ----

QtComboBox::QtComboBox(QtSystem& system, QtWindow& window, bool editable)
    : QtControl<ComboBoxCommon>(system, &window, new ListWidget(this, window.client())) {
  tabStop_ = true;
  QComboBox* c = combo();
  c->setEditable(editable);
  if (editable) {
    // A typed text never becomes an item, and nothing completes it behind the user's back.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                     [this] { Guarded([this] { reportEditChange(); }); });
  }
  // Qt reports every pick, the current item's too; only a change of the selection counts.
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] { userChanged_ = true; });
  QObject::connect(c, &QComboBox::activated, c, [this] {
    if (!userChanged_) return;
    userChanged_ = false;
    // The choice is handled as an event of its own, after the box has finished the change.
    QMetaObject::invokeMethod(
        combo(), [this] { Guarded([this] { reportChoice(); }); }, Qt::QueuedConnection);
  });
}

void QtComboBox::fieldLeft() {
  QComboBox* c = combo();
  if (!c->isEditable() || c->currentIndex() < 0) return;
  const QString chosen = c->itemText(c->currentIndex());
  if (c->currentText() != chosen) c->setEditText(chosen);
}

QComboBox* QtComboBox::combo() const { return static_cast<QComboBox*>(widget_.data()); }

void QtComboBox::showAccessibleName(std::string_view name) {
  if (!widget_) return;
  widget_->setAccessibleName(ToQt(name));
  widget_->setAccessibleDescription(ToQt(name));
}

void QtComboBox::clearItems() {
  if (!widget_) return;
  combo()->clear();
  if (combo()->isEditable()) combo()->clearEditText();
  userChanged_ = false;
}

void QtComboBox::addItem(std::string_view text) {
  if (!widget_) return;
  QComboBox* c = combo();
  const std::string item(text);
  int at = c->count();
  if (sorted_) {
    at = 0;
    while (at < c->count() && !LessNoCase(item, itemText(at))) ++at;
  }
  const int before = c->currentIndex();
  const QString field = c->currentText();
  c->insertItem(at, ToQt(item));
  // Qt selects the first item put into an empty box; an added item never selects anything here.
  if (before == -1 && c->currentIndex() != -1) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(field);
  }
  userChanged_ = false;
}

int QtComboBox::itemCount() const { return widget_ ? combo()->count() : 0; }

std::string QtComboBox::itemText(int index) const {
  if (!widget_ || index < 0 || index >= combo()->count()) return {};
  return FromQt(combo()->itemText(index));
}

std::int32_t QtComboBox::itemData(int index) const {
  if (!widget_ || index < 0 || index >= combo()->count()) return -1;
  const QVariant data = combo()->itemData(index);
  return data.isValid() ? data.toInt() : 0;
}

void QtComboBox::setItemData(int index, std::int32_t value) {
  if (widget_ && index >= 0 && index < combo()->count()) combo()->setItemData(index, value);
}

int QtComboBox::currentIndex() const { return widget_ ? combo()->currentIndex() : -1; }

void QtComboBox::setCurrentIndex(int index) {
  if (!widget_) return;
  QComboBox* c = combo();
  if (index < 0 || index >= c->count()) index = -1;
  c->setCurrentIndex(index);
  // Selecting also rewrites the field when the index stays what it was.
  if (c->isEditable()) {
    const QString shown = index < 0 ? QString() : c->itemText(index);
    if (c->currentText() != shown) c->setEditText(shown);
  }
  userChanged_ = false;
}

std::string QtComboBox::editText() const { return widget_ ? FromQt(combo()->currentText()) : ""; }

void QtComboBox::setEditText(std::string_view text) {
  if (widget_ && combo()->isEditable()) combo()->setEditText(ToQt(text));
}

void QtComboBox::setVisibleItems(int count) {
  if (widget_) combo()->setMaxVisibleItems(std::max(count, 1));
}

// ---- QtStatic ----

QtStatic::QtStatic(QtSystem& system, QtWindow& window)
    : QtControl<StaticCommon>(system, &window, new StaticWidget(this, window.client())) {
  QLabel* l = label();
  l->setTextFormat(Qt::PlainText);  // no markup, and an ampersand is just an ampersand
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(false);
  l->setFrameStyle(QFrame::NoFrame);
  l->setMargin(0);
  l->setFocusPolicy(Qt::NoFocus);
  l->setAutoFillBackground(true);
}

QLabel* QtStatic::label() const { return static_cast<QLabel*>(widget_.data()); }

void QtStatic::setText(std::string_view text) {
  if (widget_) label()->setText(ToQt(text));
}

std::string QtStatic::text() const { return widget_ ? FromQt(label()->text()) : std::string(); }

void QtStatic::setAlignment(TextAlign align) {
  if (widget_) label()->setAlignment(Horizontal(align) | Qt::AlignTop);
}

void QtStatic::setWordWrap(bool on) {
  if (widget_) label()->setWordWrap(on);
}

Size QtStatic::measureText(std::string_view text) const {
  if (!widget_) return {};
  const QFontMetrics metrics(label()->font());
  return {metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

TextMetrics QtStatic::textMetrics() const {
  if (!widget_) return {};
  const QFontMetrics metrics(label()->font());
  return {metrics.ascent(), metrics.tightBoundingRect(QStringLiteral("0123456789")).height()};
}

void QtStatic::showSunkenEdge(bool on) {
  if (widget_) label()->setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

// ---- FormWidget ----

FormWidget::FormWidget(QtWindow* handle) : handle_(handle), client_(new QWidget) {
  setCentralWidget(client_);
}

void FormWidget::closeEvent(QCloseEvent* event) {
  bool close = true;
  // A failed answer keeps the window: the failure ends the loop anyway.
  if (handle_ != nullptr && !Guarded([&] { close = handle_->closeRequested(); })) close = false;
  if (!close) {
    event->ignore();
    return;
  }
  event->accept();
  if (handle_ != nullptr && handle_->owned()) QCoreApplication::exit(0);
}

void FormWidget::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous() && handle_ != nullptr) Guarded([this] { handle_->shown(); });
}

void FormWidget::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (handle_ != nullptr) Guarded([this] { handle_->moved(); });
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (handle_ != nullptr) Guarded([this] { handle_->resized(); });
}

void FormWidget::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && handle_ != nullptr) {
    Guarded([this] { handle_->activationChanged(isActiveWindow()); });
  }
}

bool FormWidget::focusNextPrevChild(bool next) {
  if (handle_ == nullptr) return QMainWindow::focusNextPrevChild(next);
  if (handle_->tabNavigation()) Guarded([&] { handle_->tab(next); });
  return true;  // Tab is navigation or nothing, never a character
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    for (QPushButton* button : client_->findChildren<QPushButton*>()) {
      if (button->isDefault() && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
      }
    }
  }
  QMainWindow::keyPressEvent(event);
}

// ---- QtWindow ----

QtWindow::QtWindow(QtSystem& system, QtApplicationWindow* owner)
    : QtControl<WindowCommon>(system, nullptr, new FormWidget(this)), owner_(owner) {
  if (owner_ != nullptr) owner_->add(this);
  setFrameStyle(frame_);
}

QtWindow::~QtWindow() {
  if (widget_) form()->detach();
  dropHandlers();
  for (QtNode* child : children_) child->window_ = nullptr;
  if (owner_ != nullptr) owner_->remove(this);
}

void QtWindow::adopt(QtNode* child) {
  child->numberTab(created_++);
  children_.push_back(child);
}

void QtWindow::release(QtNode* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void QtWindow::applyLimits(QSize client) {
  if (!widget_) return;
  const SizeLimits limits = sizeLimits();
  QSize low(0, 0);
  QSize high(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (limits.min.width > 0) low.setWidth(std::max(0, limits.min.width - FrameWidth));
  if (limits.min.height > 0) low.setHeight(std::max(0, limits.min.height - FrameHeight));
  if (limits.max.width > 0) high.setWidth(std::max(0, limits.max.width - FrameWidth));
  if (limits.max.height > 0) high.setHeight(std::max(0, limits.max.height - FrameHeight));
  if (!frame_.sizable) {
    const QSize fixed = client.expandedTo(low).boundedTo(high);
    low = high = fixed;
  }
  form()->setMinimumSize(low);
  form()->setMaximumSize(high);
}

void QtWindow::setGeometry(const Rect& rect) {
  if (!widget_) return;
  const QSize client(std::max(0, rect.width - FrameWidth), std::max(0, rect.height - FrameHeight));
  applyLimits(client);
  form()->move(rect.left, rect.top);
  form()->resize(client);
}

Rect QtWindow::geometry() const {
  if (!widget_) return {};
  const QPoint at = form()->pos();
  const QSize size = form()->size();
  return {at.x(), at.y(), size.width() + FrameWidth, size.height() + FrameHeight};
}

void QtWindow::setVisible(bool visible) {
  if (!widget_) return;
  if (!visible) {
    form()->hide();
    return;
  }
  form()->show();
  // Showing a window brings it to the front.
  if (widget_) activate();
  GuardedApplication::RethrowFailure();  // a report of the show failed: on to our caller
}

void QtWindow::setTitle(std::string_view text) {
  if (widget_) form()->setWindowTitle(ToQt(text));
}

std::string QtWindow::title() const { return widget_ ? FromQt(form()->windowTitle()) : ""; }

void QtWindow::setIcon(std::string_view resource) {
  const QIcon icon = ResourceIcon(resource);
  if (widget_ && !icon.isNull()) form()->setWindowIcon(icon);
}

void QtWindow::setFrameStyle(const FrameStyle& style) {
  frame_ = style;
  if (!widget_) return;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
  if (style.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
  const bool shown = form()->isVisible();
  form()->setWindowFlags(flags);
  if (shown) form()->show();  // new flags hide a shown window
  applyLimits(form()->size());
}

void QtWindow::setState(WindowState state) {
  if (!widget_) return;
  form()->setWindowState(state == WindowState::Minimised   ? Qt::WindowMinimized
                         : state == WindowState::Maximised ? Qt::WindowMaximized
                                                           : Qt::WindowNoState);
}

WindowState QtWindow::state() const {
  if (!widget_) return WindowState::Normal;
  const Qt::WindowStates states = form()->windowState();
  if (states & Qt::WindowMinimized) return WindowState::Minimised;
  if (states & Qt::WindowMaximized) return WindowState::Maximised;
  return WindowState::Normal;
}

void QtWindow::setOpacity(int alpha) {
  if (widget_) form()->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void QtWindow::activate() {
  if (!widget_ || form()->isHidden()) return;
  // The offscreen platform of the tests has no stacking order to change.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) form()->raise();
  form()->activateWindow();
}

bool QtWindow::active() const { return widget_ && form()->isActiveWindow(); }

Control* QtWindow::focusedControl() const {
  if (!widget_) return nullptr;
  const QWidget* focus = form()->focusWidget();
  if (focus == nullptr) return nullptr;
  for (QtNode* child : children_) {
    if (child->widget_ && (child->widget_ == focus || child->widget_->isAncestorOf(focus))) {
      return &child->control();
    }
  }
  return nullptr;
}

void QtWindow::setSizeLimitQuery(std::function<void(SizeLimits&)> query) {
  WindowCommon::setSizeLimitQuery(std::move(query));
  if (widget_) applyLimits(form()->size());
}

void QtWindow::buildStatusBar() {
  if (!widget_) return;
  QStatusBar* bar = form()->statusBar();
  bar->setSizeGripEnabled(statusGrip_);
  for (const QPointer<QLabel>& label : statusLabels_) delete label.data();
  statusLabels_.clear();
  if (keptStatusPanels().empty()) {
    QLabel* label = StatusLabel(keptStatusText());
    bar->addWidget(label, 1);
    statusLabels_.emplace_back(label);
  } else {
    int left = 0;
    for (const StatusPanel& panel : keptStatusPanels()) {
      QLabel* label = StatusLabel(panel.text);
      if (panel.rightEdge < 0) {
        bar->addWidget(label, 1);
      } else {
        // Edges come from the user's widths: their difference may not fit an int.
        const std::int64_t width = std::int64_t{panel.rightEdge} - left;
        label->setFixedWidth(static_cast<int>(std::clamp<std::int64_t>(width, 0, QWIDGETSIZE_MAX)));
        left = panel.rightEdge;
        bar->addWidget(label);
      }
      statusLabels_.emplace_back(label);
    }
  }
  bar->setVisible(statusVisible_);
}

void QtWindow::setStatusText(std::string_view text) {
  keepStatusText(text);
  buildStatusBar();
}

void QtWindow::setStatusPanels(const std::vector<StatusPanel>& panels) {
  keepStatusPanels(panels);
  buildStatusBar();
}

void QtWindow::setStatusSizeGrip(bool on) {
  statusGrip_ = on;
  if (!statusLabels_.empty() && widget_) form()->statusBar()->setSizeGripEnabled(on);
}

void QtWindow::setStatusVisible(bool on) {
  statusVisible_ = on;
  if (!statusLabels_.empty() && widget_) form()->statusBar()->setVisible(on);
}

bool QtWindow::saveImage(const std::string& path) {
  return widget_ && form()->grab().save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

bool QtWindow::closeRequested() { return closeAllowed(); }

void QtWindow::shown() {
  applyLimits(form()->size());
  reportShown();
}

void QtWindow::moved() { reportMoved(); }

void QtWindow::resized() { reportResized(); }

void QtWindow::activationChanged(bool on) { reportActivation(on); }

void QtWindow::tab(bool forward) {
  std::vector<TabCandidate> candidates;
  int current = -1;
  const QWidget* focus = widget_ ? form()->focusWidget() : nullptr;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const QWidget* w = children_[i]->widget_.data();
    candidates.push_back({children_[i]->keptTabNumber(), w != nullptr &&
                                                             children_[i]->keptTabStop() &&
                                                             w->isEnabled() && !w->isHidden()});
    if (w != nullptr && focus != nullptr && (w == focus || w->isAncestorOf(focus))) {
      current = static_cast<int>(i);
    }
  }
  const int next = NextTabStop(candidates, current, forward);
  if (next >= 0) {
    children_[static_cast<std::size_t>(next)]->widget_->setFocus(forward ? Qt::TabFocusReason
                                                                         : Qt::BacktabFocusReason);
  }
}

}  // namespace rcf::platform::qt
