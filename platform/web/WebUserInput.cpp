// The scripted user's actions, each handed to WebUserInput.js as the page element's id.
#include "platform/web/WebUserInput.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/Cp1251.h"

// clang-format off
EM_JS(void, rcf_user_type, (int id, const char* text), {
  Module['rcfUser'].type(id, UTF8ToString(text));
});
EM_JS(void, rcf_user_key, (int id, int key, int modifiers), {
  Module['rcfUser'].key(id, key, modifiers);
});
EM_JS(void, rcf_user_paste, (int id, const char* text), {
  Module['rcfUser'].paste(id, UTF8ToString(text));
});
EM_JS(void, rcf_user_wheel, (int id, int notches), { Module['rcfUser'].wheel(id, notches); });
EM_JS(void, rcf_user_open_list, (int id), { Module['rcfUser'].openList(id); });
EM_JS(void, rcf_user_click_item, (int id, int index), { Module['rcfUser'].clickItem(id, index); });
EM_JS(void, rcf_user_click, (int id), { Module['rcfUser'].click(id); });
EM_JS(void, rcf_user_letter, (int id, int letter, int modifiers), {
  Module['rcfUser'].letter(id, String.fromCharCode(letter), modifiers);
});
EM_JS(void, rcf_user_click_row, (int id, int row, int twice), {
  Module['rcfUser'].clickRow(id, row, twice !== 0);
});
EM_JS(void, rcf_user_drag_mouse, (int id, int fromX, int fromY, int toX, int toY), {
  Module['rcfUser'].dragMouse(id, fromX, fromY, toX, toY);
});
// clang-format on

namespace rcf::platform {

void WebUserInput::typeText(Control& target, std::string_view text) {
  // One key at a time, each with the events it causes handled before the next.
  for (char c : text) {
    if (const int id = WebWindowSystem::DomId(target)) {
      rcf_user_type(id, ToUtf8(std::string_view(&c, 1)).c_str());
    }
    system_.processPosted();
  }
}

void WebUserInput::pressKey(Control& target, Key key, unsigned modifiers) {
  if (const int id = WebWindowSystem::DomId(target)) {
    rcf_user_key(id, static_cast<int>(key), static_cast<int>(modifiers));
  }
  system_.processPosted();
}

void WebUserInput::paste(Control& target, std::string_view text) {
  if (const int id = WebWindowSystem::DomId(target)) rcf_user_paste(id, ToUtf8(text).c_str());
  system_.processPosted();
}

void WebUserInput::turnWheel(Control& target, int notches) {
  if (const int id = WebWindowSystem::DomId(target)) rcf_user_wheel(id, notches);
  system_.processPosted();
}

void WebUserInput::chooseItem(ComboBoxControl& list, int index) {
  const int id = WebWindowSystem::DomId(list);
  if (id == 0) return;
  rcf_user_open_list(id);
  system_.processPosted();
  if (WebWindowSystem::DomId(list) == id) rcf_user_click_item(id, index);
  system_.processPosted();
}

void WebUserInput::click(Control& target) {
  if (const int id = WebWindowSystem::DomId(target)) rcf_user_click(id);
  system_.processPosted();
}

void WebUserInput::pressLetter(Control& target, char letter, unsigned modifiers) {
  if (letter < 'A' || letter > 'Z') return;
  if (const int id = WebWindowSystem::DomId(target)) {
    const char typed = (modifiers & ShiftModifier) ? letter : static_cast<char>(letter - 'A' + 'a');
    rcf_user_letter(id, typed, static_cast<int>(modifiers));
  }
  system_.processPosted();
}

void WebUserInput::clickRow(TableControl& table, int row) {
  if (const int id = WebWindowSystem::DomId(table)) rcf_user_click_row(id, row, 0);
  system_.processPosted();
}

void WebUserInput::dragMouse(Control& target, Point from, Point to) {
  if (const int id = WebWindowSystem::DomId(target)) {
    rcf_user_drag_mouse(id, from.x, from.y, to.x, to.y);
  }
  system_.processPosted();
}

void WebUserInput::doubleClickRow(TableControl& table, int row) {
  if (const int id = WebWindowSystem::DomId(table)) rcf_user_click_row(id, row, 1);
  system_.processPosted();
}

void WebUserInput::minimise(Window& window) {
  window.setState(WindowState::Minimised);
  system_.processPosted();
}

void WebUserInput::restore(Window& window) {
  window.setState(WindowState::Normal);
  window.activate();
  system_.processPosted();
}

bool WebUserInput::activate(Window& window) {
  window.activate();
  system_.processPosted();
  return window.active();
}

}  // namespace rcf::platform
