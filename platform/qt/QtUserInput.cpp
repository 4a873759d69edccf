// The scripted user on Qt: real key events through QTest, the clipboard for pastes, the open
// list's own keys for a choice, and the event loop run after every action.
#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include "platform/Cp1251.h"
#include "platform/qt/QtInternals.h"
#include "platform/qt/QtWindowSystem.h"

namespace rcf::platform {

namespace {

using qt::QtNode;

QWidget* WidgetOf(Control& control) {
  auto* node = dynamic_cast<QtNode*>(&control);
  return node != nullptr ? node->widget() : nullptr;
}

QWidget* FormOf(Window& window) {
  auto* handle = dynamic_cast<qt::QtWindow*>(&window);
  return handle != nullptr ? handle->form() : nullptr;
}

Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Tab:
      return Qt::Key_Tab;
    case Key::Enter:
      return Qt::Key_Return;
    case Key::Escape:
      return Qt::Key_Escape;
    case Key::Backspace:
      return Qt::Key_Backspace;
    case Key::Delete:
      return Qt::Key_Delete;
    case Key::Left:
      return Qt::Key_Left;
    case Key::Right:
      return Qt::Key_Right;
    case Key::Home:
      return Qt::Key_Home;
    case Key::End:
      return Qt::Key_End;
    case Key::Up:
      return Qt::Key_Up;
    case Key::Down:
      return Qt::Key_Down;
    case Key::F2:
      return Qt::Key_F2;
    case Key::F3:
      return Qt::Key_F3;
    case Key::F10:
      return Qt::Key_F10;
    case Key::Menu:
      return Qt::Key_Menu;
    case Key::PageUp:
      return Qt::Key_PageUp;
    case Key::PageDown:
      return Qt::Key_PageDown;
  }
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers result;
  if (modifiers & ShiftModifier) result |= Qt::ShiftModifier;
  if (modifiers & ControlModifier) result |= Qt::ControlModifier;
  if (modifiers & AltModifier) result |= Qt::AltModifier;
  return result;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

class QtUserInput final : public UserInput {
 public:
  explicit QtUserInput(qt::QtSystem& system) : system_(system) {
    system_.scriptMessageBoxes(nullptr);
  }

  void typeText(Control& target, std::string_view text) override {
    for (char c : text) {
      QWidget* widget = WidgetOf(target);
      if (widget == nullptr) return;
      if (c == '\t') {
        QTest::keyClick(widget, Qt::Key_Tab);
      } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
        const QString ch = qt::ToQt(std::string_view(&c, 1));
        // Qt's key codes for characters are their upper-case code points.
        const auto code = static_cast<Qt::Key>(ch.toUpper().at(0).unicode());
        QTest::sendKeyEvent(QTest::Click, widget, code, ch, Qt::NoModifier);
      }
      Settle();
    }
  }

  void pressKey(Control& target, Key key, unsigned modifiers) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    // Shift+Tab arrives as Backtab from a real keyboard.
    const Qt::Key code =
        key == Key::Tab && (modifiers & ShiftModifier) ? Qt::Key_Backtab : QtKey(key);
    QTest::keyClick(widget, code, QtModifiers(modifiers));
    Settle();
  }

  void pressLetter(Control& target, char letter, unsigned modifiers) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr || letter < 'A' || letter > 'Z') return;
    const QChar ch(
        static_cast<char16_t>((modifiers & ShiftModifier) ? letter : letter - 'A' + 'a'));
    const QString text = (modifiers & (ControlModifier | AltModifier)) ? QString() : QString(ch);
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(Qt::Key_A + (letter - 'A')),
                        text, QtModifiers(modifiers));
    Settle();
  }

  void rightClick(Control& target) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    Settle();
  }

  std::vector<std::string> openMenu() override {
    std::vector<std::string> items;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) items.push_back(qt::FromQt(action->text()));
    }
    return items;
  }

  void pickMenuItem(int index) override {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || index < 0 || index >= menu->actions().size()) return;
    menu->setActiveAction(menu->actions()[index]);
    QTest::keyClick(menu, Qt::Key_Return);
    Settle();
  }

  void escapeMenu() override {
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
  }

  void paste(Control& target, std::string_view text) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    QGuiApplication::clipboard()->setText(qt::ToQt(text));
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    Settle();
  }

  void turnWheel(Control& target, int notches) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    Settle();
  }

  void chooseItem(ComboBoxControl& list, int index) override {
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(list));
    if (combo == nullptr || index < 0 || index >= combo->count()) return;
    if (!combo->isVisible() || !combo->isEnabled()) return;
    combo->setFocus(Qt::MouseFocusReason);  // the click that opens the list
    Settle();
    combo->showPopup();
    Settle();
    QAbstractItemView* view = combo->view();
    if (!view->isVisible()) return;
    // The pointer rests on the item, then Enter takes it, as a click would.
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
  }

  void clickClose(Window& window) override {
    if (QWidget* form = FormOf(window)) form->close();
    Settle();
  }

  void dragSize(Window& window, Size size) override {
    if (QWidget* form = FormOf(window)) {
      form->resize(size.width - qt::FrameWidth, size.height - qt::FrameHeight);
    }
    Settle();
  }

  bool activate(Window& window) override {
    QWidget* form = FormOf(window);
    if (form == nullptr || form->isHidden()) return false;
    window.activate();
    const bool active = QTest::qWaitForWindowActive(form, 2000);
    Settle();
    return active;
  }

  void minimise(Window& window) override {
    window.setState(WindowState::Minimised);
    Settle();
  }

  void restore(Window& window) override {
    window.setState(WindowState::Normal);
    activate(window);
  }

  void wait(int milliseconds) override { QTest::qWait(milliseconds); }

  void settle() override { Settle(); }

  void click(Control& target) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    Settle();
  }

  void dragMouse(Control& target, Point from, Point to) override {
    QWidget* widget = WidgetOf(target);
    if (widget == nullptr) return;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
    Settle();
    if (from.x != to.x || from.y != to.y) {
      constexpr int Moves = 4;
      for (int i = 1; i <= Moves; ++i) {
        QTest::mouseMove(widget, QPoint(from.x + (to.x - from.x) * i / Moves,
                                        from.y + (to.y - from.y) * i / Moves));
        Settle();
      }
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    Settle();
  }

  void clickRow(TableControl& table, int row) override { mouseOnRow(table, row, false); }
  void doubleClickRow(TableControl& table, int row) override { mouseOnRow(table, row, true); }

  void whileSaveDialogOpen(std::function<std::string(const SaveFileRequest&)> answer) override {
    system_.scriptSaveDialogs(std::move(answer));
  }

  void whileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) override {
    system_.scriptMessageBoxes(std::move(hook));
  }

 private:
  // The pointer in the middle of the row's first cell, the row scrolled into view first.
  static void mouseOnRow(TableControl& table, int row, bool twice) {
    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(table));
    if (view == nullptr || row < 0 || row >= view->model()->rowCount()) return;
    const QModelIndex at = view->model()->index(row, 0);
    view->scrollTo(at);
    Settle();
    const QPoint point = view->visualRect(at).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    Settle();
  }

  qt::QtSystem& system_;
};

}  // namespace

std::unique_ptr<UserInput> CreateQtUserInput(WindowSystem& qtSystem) {
  return std::make_unique<QtUserInput>(dynamic_cast<qt::QtSystem&>(qtSystem));
}

}  // namespace rcf::platform
