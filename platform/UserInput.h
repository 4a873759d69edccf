// A scripted user for tests: keyboard and mouse actions given to the controls as a person gives
// them, so that a test sees the notifications the program would see. Each backend has one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"

namespace rcf::platform {

enum class Key {
  Tab,
  Enter,
  Escape,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Up,
  Down,
  F2,
  F3,
  F10,
  Menu,
  PageUp,
  PageDown
};

enum Modifier : unsigned {
  NoModifier = 0,
  ShiftModifier = 1,
  ControlModifier = 2,
  AltModifier = 4
};

// After every action the events it caused have been handled.
class UserInput {
 public:
  virtual ~UserInput() = default;

  // One key press per character of a Windows-1251 text; a tab is the Tab key, other control
  // characters are not typed.
  virtual void typeText(Control& target, std::string_view text) = 0;
  virtual void pressKey(Control& target, Key key, unsigned modifiers = NoModifier) = 0;
  // Puts the text on the clipboard and presses Ctrl+V in the control.
  virtual void paste(Control& target, std::string_view text) = 0;
  // Turns the mouse wheel over the control by whole notches; positive turns away from the user.
  virtual void turnWheel(Control& target, int notches) = 0;
  // Opens the list and picks an item, as with the mouse.
  virtual void chooseItem(ComboBoxControl& list, int index) = 0;
  // The close button of the window's caption.
  virtual void clickClose(Window& window) = 0;
  // Drags the window's border towards an outer size.
  virtual void dragSize(Window& window, Size size) = 0;
  // Clicks the window to bring it to the front; answers whether it is active afterwards.
  virtual bool activate(Window& window) = 0;
  // The minimise button of the window's caption.
  virtual void minimise(Window& window) = 0;
  // The taskbar entry of a minimised window: restores and activates it.
  virtual void restore(Window& window) = 0;
  // Lets time pass with the event loop running.
  virtual void wait(int milliseconds) = 0;
  // Handles the events that are waiting.
  virtual void settle() = 0;
  // A letter key 'A'..'Z' with modifiers, as for Ctrl+Shift+C.
  virtual void pressLetter(Control& target, char letter, unsigned modifiers) {
    (void)target, (void)letter, (void)modifiers;
  }
  // A right click in the middle of the control.
  virtual void rightClick(Control& target) { (void)target; }
  // The items of the open context menu (Windows-1251); empty when none is open.
  virtual std::vector<std::string> openMenu() { return {}; }
  // Clicks an item of the open context menu.
  virtual void pickMenuItem(int index) { (void)index; }
  // Escape while a context menu is open.
  virtual void escapeMenu() {}
  // A left click in the middle of the control: presses a button, clicks a static text.
  virtual void click(Control& target) { (void)target; }
  // The left button pressed at a point of the control (its own pixels from its top left corner),
  // moved with the button held to `to` and released there: a click where the two are one.
  virtual void dragMouse(Control& target, Point from, Point to) {
    (void)target, (void)from, (void)to;
  }
  // A click, or a double-click, on a row of a table.
  virtual void clickRow(TableControl& table, int row) { (void)table, (void)row; }
  virtual void doubleClickRow(TableControl& table, int row) { (void)table, (void)row; }
  // From then on answers each save dialog as the user would: the path typed into it (UTF-8), or
  // empty to cancel. An empty hook leaves the dialogs to a person.
  virtual void whileSaveDialogOpen(
      std::function<std::string(const SaveFileRequest& shown)> answer) {
    (void)answer;
  }
  // Runs while each message box is open, given the texts the box shows; the user dismisses the
  // box when it returns. An empty hook dismisses boxes at once.
  virtual void whileMessageBoxOpen(std::function<void(const MessageBoxRequest& shown)> hook) = 0;
};

}  // namespace rcf::platform
