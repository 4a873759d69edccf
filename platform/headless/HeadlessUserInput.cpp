// The headless scripted user: each action is one call on the in-memory control.
#include "platform/headless/HeadlessUserInput.h"

#include <typeinfo>

#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

namespace {
// A cross-cast to HeadlessNode walks the whole class graph on every keystroke; the exact type of
// a headless control is one of four final classes, which a type comparison finds far cheaper.
// Anything else still gets the general cast.
HeadlessNode* Node(Control& control) {
  const std::type_info& type = typeid(control);
  if (type == typeid(HeadlessEdit)) return static_cast<HeadlessEdit*>(&control);
  if (type == typeid(HeadlessComboBox)) return static_cast<HeadlessComboBox*>(&control);
  if (type == typeid(HeadlessStatic)) return static_cast<HeadlessStatic*>(&control);
  if (type == typeid(HeadlessWindow)) return static_cast<HeadlessWindow*>(&control);
  return dynamic_cast<HeadlessNode*>(&control);
}
// The window a control belongs to, or the window itself.
HeadlessWindow* WindowOf(HeadlessNode* node) {
  if (node == nullptr) return nullptr;
  if (node->window_ != nullptr) return node->window_;
  return dynamic_cast<HeadlessWindow*>(node);
}

// The key goes to the window first (shortcuts, the menu); an open menu keeps the keyboard.
bool WindowTakes(HeadlessNode* node, Key key, char letter, unsigned modifiers) {
  HeadlessWindow* window = WindowOf(node);
  if (window == nullptr) return false;
  const bool menuWasOpen = window->menuOpen();
  return window->windowKey(*node, key, letter, modifiers) || menuWasOpen;
}
}  // namespace

void HeadlessUserInput::typeText(Control& target, std::string_view text) {
  for (char c : text) {
    if (HeadlessNode* node = Node(target)) node->character(c);
    system_.processEvents();
  }
}

void HeadlessUserInput::pressKey(Control& target, Key key, unsigned modifiers) {
  HeadlessNode* node = Node(target);
  if (node != nullptr && !WindowTakes(node, key, 0, modifiers)) node->key(key, modifiers);
  system_.processEvents();
}

void HeadlessUserInput::pressLetter(Control& target, char letter, unsigned modifiers) {
  HeadlessNode* node = Node(target);
  // A letter without Ctrl or Alt is typed; only chords reach the window.
  if (node != nullptr && !WindowTakes(node, Key::Tab, letter, modifiers)) {
    if ((modifiers & (ControlModifier | AltModifier)) == 0) {
      node->character((modifiers & ShiftModifier) ? letter : static_cast<char>(letter - 'A' + 'a'));
    } else {
      node->chord(letter, modifiers);
    }
  }
  system_.processEvents();
}

void HeadlessUserInput::rightClick(Control& target) {
  HeadlessNode* node = Node(target);
  if (HeadlessWindow* window = WindowOf(node)) window->rightClick(*node);
  system_.processEvents();
}

std::vector<std::string> HeadlessUserInput::openMenu() {
  std::vector<std::string> items;
  if (HeadlessWindow* window = system_.menuWindow()) {
    for (const MenuCommand& c : window->menu()) items.push_back(c.text);
  }
  return items;
}

void HeadlessUserInput::pickMenuItem(int index) {
  if (HeadlessWindow* window = system_.menuWindow()) window->pickMenuItem(index);
  system_.processEvents();
}

void HeadlessUserInput::escapeMenu() {
  if (HeadlessWindow* window = system_.menuWindow()) window->closeMenu();
  system_.processEvents();
}

void HeadlessUserInput::paste(Control& target, std::string_view text) {
  if (HeadlessNode* node = Node(target)) node->pasteText(text);
  system_.processEvents();
}

void HeadlessUserInput::turnWheel(Control& target, int notches) {
  if (HeadlessNode* node = Node(target)) node->wheel(notches);
  system_.processEvents();
}

void HeadlessUserInput::chooseItem(ComboBoxControl& list, int index) {
  if (auto* combo = dynamic_cast<HeadlessComboBox*>(&list)) combo->choose(index);
  system_.processEvents();
}

void HeadlessUserInput::clickClose(Window& window) {
  if (auto* w = dynamic_cast<HeadlessWindow*>(&window)) w->requestClose();
  system_.processEvents();
}

void HeadlessUserInput::dragSize(Window& window, Size size) {
  if (auto* w = dynamic_cast<HeadlessWindow*>(&window)) w->userResize(size);
  system_.processEvents();
}

bool HeadlessUserInput::activate(Window& window) {
  window.activate();
  system_.processEvents();
  return window.active();
}

void HeadlessUserInput::minimise(Window& window) {
  window.setState(WindowState::Minimised);
  system_.processEvents();
}

void HeadlessUserInput::restore(Window& window) {
  window.setState(WindowState::Normal);
  window.activate();
  system_.processEvents();
}

void HeadlessUserInput::wait(int milliseconds) { system_.advance(milliseconds); }

void HeadlessUserInput::settle() { system_.processEvents(); }

void HeadlessUserInput::whileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) {
  system_.setWhileMessageBoxOpen(std::move(hook));
}

void HeadlessUserInput::click(Control& target) {
  HeadlessNode* node = Node(target);
  if (auto* button = dynamic_cast<HeadlessButton*>(node)) {
    button->control().setFocus();  // a click focuses the button it presses
    button->press();
  } else if (auto* label = dynamic_cast<HeadlessStatic*>(node)) {
    label->click();
  }
  system_.processEvents();
}

void HeadlessUserInput::dragMouse(Control& target, Point from, Point to) {
  auto* canvas = dynamic_cast<HeadlessCanvas*>(Node(target));
  if (canvas == nullptr) return;
  canvas->pointer(from, true);
  system_.processEvents();
  // The pointer passes the points between, as a hand's drag does.
  constexpr int Moves = 4;
  if (from.x != to.x || from.y != to.y) {
    for (int i = 1; i <= Moves; ++i) {
      canvas->pointer({from.x + (to.x - from.x) * i / Moves, from.y + (to.y - from.y) * i / Moves},
                      false);
      system_.processEvents();
    }
  }
}

void HeadlessUserInput::clickRow(TableControl& table, int row) {
  if (auto* t = dynamic_cast<HeadlessTable*>(&table)) t->clickRow(row, false);
  system_.processEvents();
}

void HeadlessUserInput::doubleClickRow(TableControl& table, int row) {
  if (auto* t = dynamic_cast<HeadlessTable*>(&table)) t->clickRow(row, true);
  system_.processEvents();
}

void HeadlessUserInput::whileSaveDialogOpen(
    std::function<std::string(const SaveFileRequest&)> answer) {
  system_.setWhileSaveDialogOpen(std::move(answer));
}

}  // namespace rcf::platform
