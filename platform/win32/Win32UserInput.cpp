// The scripted user on Win32: the key and character messages the keyboard would bring, posted
// to the control and put through the message loop (with the modifier keys held in the thread's
// key state), the clipboard for pastes, the open list's own keys for a choice. The messages are
// handled on a fiber of their own: a context menu runs a modal loop that stays open from one
// action of the script to the next, as it does while a person looks at it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/win32/Win32Internals.h"
#include "platform/win32/Win32WindowSystem.h"

namespace rcf::platform {

namespace {

using win32::Win32Node;

HWND HandleOf(Control& control) {
  auto* node = dynamic_cast<Win32Node*>(&control);
  return node != nullptr ? node->hwnd() : nullptr;
}

// The window that takes the keys of a control: a list's field, or the control itself.
HWND KeyTarget(Control& control) {
  if (auto* list = dynamic_cast<win32::Win32ComboBox*>(&control)) return list->field();
  return HandleOf(control);
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::Tab:
      return VK_TAB;
    case Key::Enter:
      return VK_RETURN;
    case Key::Escape:
      return VK_ESCAPE;
    case Key::Backspace:
      return VK_BACK;
    case Key::Delete:
      return VK_DELETE;
    case Key::Left:
      return VK_LEFT;
    case Key::Right:
      return VK_RIGHT;
    case Key::Home:
      return VK_HOME;
    case Key::End:
      return VK_END;
    case Key::Up:
      return VK_UP;
    case Key::Down:
      return VK_DOWN;
    case Key::F2:
      return VK_F2;
    case Key::F3:
      return VK_F3;
    case Key::F10:
      return VK_F10;
    case Key::Menu:
      return VK_APPS;
    case Key::PageUp:
      return VK_PRIOR;
    case Key::PageDown:
      return VK_NEXT;
  }
  return 0;
}

// The context menu Windows is showing for this thread, if any.
HWND OpenMenuWindow() { return win32::ThreadWindowOfClass(L"#32768"); }

HMENU OpenMenuHandle() {
  const HWND menu = OpenMenuWindow();
  return menu != nullptr ? reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)) : nullptr;
}

bool Extended(UINT vk) {
  return vk == VK_DELETE || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END ||
         vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
}

class Win32UserInput final : public UserInput {
 public:
  explicit Win32UserInput(win32::Win32System& system) : system_(system) {
    system_.scriptMessageBoxes(nullptr);
    // Where the thread is a fiber already, the messages are handled where the script runs.
    script_ = ConvertThreadToFiber(nullptr);
    if (script_ != nullptr) events_ = CreateFiber(0, EventFiber, this);
    system_.setYieldHandler([this] {
      if (onEvents_) toScript();
    });
  }
  ~Win32UserInput() override {
    system_.setYieldHandler(nullptr);
    if (events_ != nullptr) DeleteFiber(events_);
    if (script_ != nullptr) ConvertFiberToThread();
  }
  Win32UserInput(const Win32UserInput&) = delete;
  Win32UserInput& operator=(const Win32UserInput&) = delete;

  void typeText(Control& target, std::string_view text) override {
    for (char c : text) {
      if (c == '\t') {
        pressKey(target, Key::Tab, NoModifier);
        continue;
      }
      const HWND hwnd = KeyTarget(target);
      if (hwnd == nullptr) return;
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
      if (c == ' ') {
        // The space bar as a key: a button acts on the key, not on its character.
        press(hwnd, VK_SPACE, NoModifier);
        continue;
      }
      PostMessageW(hwnd, WM_CHAR, Cp1251ToUnicode(static_cast<unsigned char>(c)), 1);
      settle();
    }
  }

  void pressKey(Control& target, Key key, unsigned modifiers) override {
    const HWND hwnd = KeyTarget(target);
    if (hwnd != nullptr) press(hwnd, VirtualKey(key), modifiers);
  }

  void paste(Control& target, std::string_view text) override {
    const HWND hwnd = KeyTarget(target);
    if (hwnd == nullptr) return;
    const std::wstring wide = win32::Cp1251ToWide(text);
    if (OpenClipboard(system_.messageWindow())) {
      EmptyClipboard();
      const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
      if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
      }
      CloseClipboard();
    }
    press(hwnd, 'V', ControlModifier);
  }

  void turnWheel(Control& target, int notches) override {
    // The wheel goes to the window under the pointer, here the middle of the control; a list's
    // field hands it on to its list.
    const HWND hwnd = KeyTarget(target);
    if (hwnd == nullptr) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    for (int i = 0; i < std::abs(notches); ++i) {
      PostMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, step), at);
      settle();
    }
  }

  void chooseItem(ComboBoxControl& list, int index) override {
    const HWND combo = HandleOf(list);
    if (combo == nullptr || index < 0 || index >= list.itemCount()) return;
    if (!IsWindowVisible(combo) || !IsWindowEnabled(combo)) return;
    SetFocus(combo);  // the click that opens the list
    settle();
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    settle();
    // The pointer moves through the open list to the item, then the click takes it: here the
    // list's own keys, which move as the pointer does and end as a click does.
    const HWND keys = KeyTarget(list);
    for (int step = 0; step <= list.itemCount() && list.currentIndex() != index; ++step) {
      press(keys, list.currentIndex() < index ? VK_DOWN : VK_UP, NoModifier);
    }
    press(keys, VK_RETURN, NoModifier);
  }

  void clickClose(Window& window) override {
    if (const HWND hwnd = HandleOf(window)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    settle();
  }

  void dragSize(Window& window, Size size) override {
    const HWND hwnd = HandleOf(window);
    // A frame without a sizing border cannot be dragged at all.
    if (hwnd == nullptr || (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME) == 0) return;
    // The system's sizing loop asks the window for its limits and keeps to them.
    MINMAXINFO limits{};
    limits.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const int width = std::clamp<int>(size.width, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    const int height =
        std::clamp<int>(size.height, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle();
  }

  bool activate(Window& window) override {
    if (!window.visible()) return false;
    window.activate();
    for (int i = 0; i < 50 && !window.active(); ++i) wait(10);
    settle();
    return window.active();
  }

  void minimise(Window& window) override {
    if (const HWND hwnd = HandleOf(window)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    settle();
  }

  void restore(Window& window) override {
    // The taskbar restores the window, then brings it to the front.
    if (const HWND hwnd = HandleOf(window)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    settle();
    activate(window);
  }

  void wait(int milliseconds) override {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
      handleWaiting();
      system_.rethrowFailure();
      const ULONGLONG now = GetTickCount64();
      if (now >= end) return;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
  }

  void settle() override {
    handleWaiting();
    system_.rethrowFailure();
  }

  void pressLetter(Control& target, char letter, unsigned modifiers) override {
    const HWND hwnd = KeyTarget(target);
    if (hwnd != nullptr && letter >= 'A' && letter <= 'Z') press(hwnd, letter, modifiers);
  }

  // The pointer in the middle of the row's first cell, the row scrolled into view first; the
  // second click of a double-click comes as the system turns it into one.
  void mouseOnRow(TableControl& table, int row, bool twice) {
    const HWND hwnd = HandleOf(table);
    if (hwnd == nullptr || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return;
    SendMessageW(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT r{};
    r.left = LVIR_LABEL;
    if (SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&r)) == 0) {
      return;
    }
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    if (twice) {
      PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    }
    settle();
  }

  void click(Control& target) override {
    const HWND hwnd = HandleOf(target);
    // A disabled or hidden control takes no click.
    if (hwnd == nullptr || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    settle();
  }

  // The points are the interface's; the messages carry the control's pixels at its DPI.
  void dragMouse(Control& target, Point from, Point to) override {
    const HWND hwnd = HandleOf(target);
    if (hwnd == nullptr || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return;
    const int dpi = win32::WindowDpi(hwnd);
    const auto at = [dpi](int x, int y) {
      return MAKELPARAM(win32::ToDpi(x, dpi), win32::ToDpi(y, dpi));
    };
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(from.x, from.y));
    settle();
    if (from.x != to.x || from.y != to.y) {
      constexpr int Moves = 4;
      for (int i = 1; i <= Moves; ++i) {
        PostMessageW(
            hwnd, WM_MOUSEMOVE, MK_LBUTTON,
            at(from.x + (to.x - from.x) * i / Moves, from.y + (to.y - from.y) * i / Moves));
        settle();
      }
    }
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at(to.x, to.y));
    settle();
  }

  void clickRow(TableControl& table, int row) override { mouseOnRow(table, row, false); }
  void doubleClickRow(TableControl& table, int row) override { mouseOnRow(table, row, true); }

  void whileSaveDialogOpen(std::function<std::string(const SaveFileRequest&)> answer) override {
    system_.scriptSaveDialogs(std::move(answer));
  }

  void rightClick(Control& target) override {
    const HWND hwnd = HandleOf(target);
    if (hwnd == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(hwnd, WM_RBUTTONUP, 0, at);
    settle();
  }

  std::vector<std::string> openMenu() override {
    const HMENU menu = OpenMenuHandle();
    std::vector<std::string> items;
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
      std::wstring item = text;
      item = item.substr(0, item.find(L'\t'));  // without the shortcut shown at its right
      items.push_back(win32::WideToCp1251(item));
    }
    return items;
  }

  void pickMenuItem(int index) override {
    const HMENU menu = OpenMenuHandle();
    if (menu == nullptr || index < 0 || index >= GetMenuItemCount(menu)) return;
    // Down moves the highlight through the items, Enter takes the highlighted one.
    const auto highlighted = [&] {
      return (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_HILITE) != 0;
    };
    for (int step = 0; step <= GetMenuItemCount(menu) && !highlighted(); ++step) {
      press(OpenMenuWindow(), VK_DOWN, NoModifier);
    }
    if (highlighted()) press(OpenMenuWindow(), VK_RETURN, NoModifier);
  }

  void escapeMenu() override {
    if (const HWND menu = OpenMenuWindow()) press(menu, VK_ESCAPE, NoModifier);
  }

  void whileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) override {
    system_.scriptMessageBoxes(std::move(hook));
  }

 private:
  // A key pressed and released, its character (if any) made by the message loop.
  void press(HWND hwnd, UINT vk, unsigned modifiers) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::memcpy(held, saved, sizeof held);
    const auto hold = [&](int key, bool on) { held[key] = on ? 0x80 : 0; };
    hold(VK_SHIFT, (modifiers & ShiftModifier) != 0);
    hold(VK_CONTROL, (modifiers & ControlModifier) != 0);
    hold(VK_MENU, (modifiers & AltModifier) != 0);
    SetKeyboardState(held);
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (Extended(vk) ? 1 << 24 : 0);
    const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    PostMessageW(hwnd, (modifiers & AltModifier) != 0 ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    PostMessageW(hwnd, (modifiers & AltModifier) != 0 ? WM_SYSKEYUP : WM_KEYUP, vk, up);
    handleWaiting();
    SetKeyboardState(saved);
    settle();
  }

  // Handles what is waiting: on the events' fiber, which comes back once it has handled the
  // marker posted behind it and then everything that followed, or once the marker has come
  // through a menu's loop that stays open. Inside a message box's loop (a box script that acts)
  // the messages are handled where the script runs.
  void handleWaiting() {
    if (events_ == nullptr || onEvents_ || system_.boxOpen()) {
      for (int round = 0; round < 3; ++round) {
        while (system_.pumpOne()) {
        }
      }
      return;
    }
    PostMessageW(system_.messageWindow(), win32::MsgScriptYield, 0, 0);
    onEvents_ = true;
    SwitchToFiber(events_);
  }

  void toScript() {
    onEvents_ = false;
    SwitchToFiber(script_);
  }

  static void CALLBACK EventFiber(void* self) { static_cast<Win32UserInput*>(self)->eventLoop(); }

  [[noreturn]] void eventLoop() {
    bool marked = false;
    for (;;) {
      MSG msg;
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == win32::MsgScriptYield && msg.hwnd == system_.messageWindow()) {
          marked = true;
        } else if (msg.message != WM_QUIT) {
          // A failure never leaves the fiber: the script finds it kept.
          try {
            system_.dispatch(msg);
          } catch (...) {
            system_.fail(std::current_exception());
          }
        }
        continue;
      }
      if (marked) {
        marked = false;
        toScript();
        continue;
      }
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }

  win32::Win32System& system_;
  void* script_ = nullptr;
  void* events_ = nullptr;
  bool onEvents_ = false;  // the events' fiber runs
};

}  // namespace

std::unique_ptr<UserInput> CreateWin32UserInput(WindowSystem& win32System) {
  return std::make_unique<Win32UserInput>(dynamic_cast<win32::Win32System&>(win32System));
}

}  // namespace rcf::platform
