// A headless window's context menu and shortcuts: which key opens, closes or runs what, as the
// real windows do it.
#include <typeinfo>

#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

namespace {

bool Matches(const Shortcut& s, Key key, char letter, unsigned modifiers) {
  if (s.modifiers != modifiers) return false;
  if (letter != 0) return s.letter == letter;
  if (key == Key::Escape) return s.escape;
  const int function = key == Key::F2 ? 2 : key == Key::F3 ? 3 : key == Key::F10 ? 10 : 0;
  return function != 0 && s.function == function;
}

bool IsEdit(HeadlessNode& node) { return typeid(node) == typeid(HeadlessEdit); }

}  // namespace

bool HeadlessWindow::setContextMenu(std::vector<MenuCommand> commands) {
  menu_ = std::move(commands);
  menuOpen_ = false;
  return true;
}

bool HeadlessWindow::windowKey(HeadlessNode& target, Key key, char letter, unsigned modifiers) {
  if (!alive_) return false;
  if (menuOpen_ && letter == 0 && key == Key::Escape && modifiers == NoModifier) {
    menuOpen_ = false;
    return true;
  }
  for (std::size_t i = 0; i < menu_.size(); ++i) {
    if (Matches(menu_[i].shortcut, key, letter, modifiers)) {
      menuOpen_ = false;
      const auto run = menu_[i].run;  // the command may replace the menu
      if (run) run();
      return true;
    }
  }
  const bool menuKey = letter == 0 && ((key == Key::Menu && modifiers == NoModifier) ||
                                       (key == Key::F10 && modifiers == ShiftModifier));
  if (menuKey && !menu_.empty() && !IsEdit(target)) {
    menuOpen_ = true;
    return true;
  }
  return false;
}

void HeadlessWindow::rightClick(HeadlessNode& target) {
  if (alive_ && !menu_.empty() && !IsEdit(target)) menuOpen_ = true;
}

void HeadlessWindow::pickMenuItem(int index) {
  if (!menuOpen_ || index < 0 || index >= static_cast<int>(menu_.size())) return;
  menuOpen_ = false;
  const auto run = menu_[static_cast<std::size_t>(index)].run;
  if (run) run();
}

}  // namespace rcf::platform
