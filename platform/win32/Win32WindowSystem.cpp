// The Win32 system: common controls and window classes, screen metrics, timers on a message-only
// window, message boxes, the message loop, and the boundary that keeps failures out of Windows.
#include "platform/win32/Win32WindowSystem.h"

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cwchar>

#include "platform/win32/Win32Internals.h"

namespace rcf::platform {

namespace win32 {

namespace {

Win32System* theSystem = nullptr;

constexpr wchar_t MessageClass[] = L"RcfMessages";
constexpr wchar_t WindowClass[] = L"RcfWindow";
// The timers that look for a scripted message box or save dialog once its modal loop runs.
constexpr UINT_PTR BoxTimer = 1;
constexpr UINT_PTR SaveTimer = 2;

LRESULT CALLBACK MessageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MsgScriptYield && theSystem != nullptr) {
    theSystem->yieldReached();
    return 0;
  }
  if (msg == WM_TIMER && theSystem != nullptr) {
    return Guarded([&] {
      if (wParam == BoxTimer) {
        theSystem->scriptedBoxTick();
      } else if (wParam == SaveTimer) {
        theSystem->scriptedSaveTick();
      } else {
        theSystem->tick(wParam);
      }
      return LRESULT{0};
    });
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* window =
        static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    Guarded([&] {
      window->gone();
      return LRESULT{0};
    });
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  return Guarded([&] { return window->message(msg, wParam, lParam); });
}

class Win32Timer final : public Timer {
 public:
  Win32Timer(Win32System& system, std::function<void()> onTick)
      : system_(system), state_(std::make_shared<Win32System::TimerState>()) {
    state_->onTick = std::move(onTick);
    id_ = system_.addTimer(state_);
  }
  ~Win32Timer() override {
    KillTimer(system_.messageWindow(), id_);
    system_.removeTimer(id_);
  }
  void setInterval(int milliseconds) override {
    interval_ = milliseconds;
    if (enabled_) start();  // SetTimer on a running timer restarts it with the new period
  }
  void setEnabled(bool enabled) override {
    if (enabled && !enabled_) start();
    if (!enabled && enabled_) KillTimer(system_.messageWindow(), id_);
    enabled_ = enabled;
  }
  bool enabled() const override { return enabled_; }
  int interval() const override { return interval_; }

 private:
  void start() {
    SetTimer(system_.messageWindow(), id_, static_cast<UINT>(std::max(interval_, 1)), nullptr);
  }
  Win32System& system_;
  std::shared_ptr<Win32System::TimerState> state_;
  UINT_PTR id_;
  int interval_ = 1000;
  bool enabled_ = false;
};

UINT BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return MB_ICONERROR;
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::None:
      break;
  }
  return 0;
}

struct ClassSearch {
  std::wstring_view className;
  HWND found = nullptr;
};

BOOL CALLBACK FindOfClass(HWND hwnd, LPARAM search) {
  auto& wanted = *reinterpret_cast<ClassSearch*>(search);
  wchar_t name[16];
  if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 16) > 0 &&
      std::wstring_view(name) == wanted.className) {
    wanted.found = hwnd;
    return FALSE;
  }
  return TRUE;
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

Win32System& System() { return *theSystem; }

HWND ThreadWindowOfClass(std::wstring_view className) {
  ClassSearch search{className};
  EnumThreadWindows(GetCurrentThreadId(), FindOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND OpenMessageBox() { return ThreadWindowOfClass(L"#32770"); }

COLORREF ResolveColor(Color color) {
  if ((color & SystemColorBit) != 0) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0x00FFFFFF);
}

Rect ToDpi(const Rect& rect, int dpi) {
  const int left = ToDpi(rect.left, dpi);
  const int top = ToDpi(rect.top, dpi);
  return {left, top, ToDpi(rect.left + rect.width, dpi) - left,
          ToDpi(rect.top + rect.height, dpi) - top};
}

Rect FromDpi(const Rect& rect, int dpi) {
  const int left = FromDpi(rect.left, dpi);
  const int top = FromDpi(rect.top, dpi);
  return {left, top, FromDpi(rect.left + rect.width, dpi) - left,
          FromDpi(rect.top + rect.height, dpi) - top};
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : BaseDpi;
}

int WindowDpi(HWND hwnd) {
  // Windows before 10 (1607) has one DPI for every monitor.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32"), "GetDpiForWindow")));
  const int dpi = dpiForWindow != nullptr ? static_cast<int>(dpiForWindow(hwnd)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

std::string ProcessCommandLine() { return WideToCp1251(GetCommandLineW()); }

std::string ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return WideToCp1251(path);
    }
    path.resize(path.size() * 2);
  }
}

// ---- Win32System ----

Win32System::Win32System() {
  theSystem = this;
  // The basic registration first, then every class group.
  InitCommonControls();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0xFF};
  InitCommonControlsEx(&controls);

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW messages{};
  messages.cbSize = sizeof messages;
  messages.lpfnWndProc = MessageProc;
  messages.hInstance = instance;
  messages.lpszClassName = MessageClass;
  RegisterClassExW(&messages);
  WNDCLASSEXW windows{};
  windows.cbSize = sizeof windows;
  windows.lpfnWndProc = WindowProc;
  windows.hInstance = instance;
  windows.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windows.lpszClassName = WindowClass;
  windowClass_ = RegisterClassExW(&windows);
  messages_ = CreateWindowExW(0, MessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
}

Win32System::~Win32System() {
  if (messages_ != nullptr) DestroyWindow(messages_);
  theSystem = nullptr;
}

// Sizes cross the window layer at 96 DPI: the screen is measured so, and fonts are made at 96
// pixels per inch, to be scaled with the layout by each window.
Size Win32System::screenSize() {
  const int dpi = SystemDpi();
  return {FromDpi(GetSystemMetrics(SM_CXSCREEN), dpi), FromDpi(GetSystemMetrics(SM_CYSCREEN), dpi)};
}

int Win32System::logicalDpiY() { return BaseDpi; }

Rect Win32System::workArea(const Window* beside) {
  const auto* window = dynamic_cast<const Win32Window*>(beside);
  const HWND hwnd = window != nullptr ? window->hwnd() : nullptr;
  const HMONITOR monitor = hwnd != nullptr ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)
                                           : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return WindowSystem::workArea(beside);
  const RECT& r = info.rcWork;
  // In the window's own scale, as its geometry is.
  return FromDpi(Rect{r.left, r.top, r.right - r.left, r.bottom - r.top},
                 window != nullptr ? window->dpi() : SystemDpi());
}

void Win32System::showMessageBox(const MessageBoxRequest& request) {
  HWND owner = nullptr;
  if (const auto* window = dynamic_cast<const Win32Window*>(request.owner)) owner = window->hwnd();
  const std::wstring text = Cp1251ToWide(request.text);
  const std::wstring caption = Cp1251ToWide(request.caption);
  // Without an owner the box holds up every window of the program.
  const UINT type = MB_OK | BoxIcon(request.icon) | (owner == nullptr ? MB_TASKMODAL : 0);
  if (scripted_) {
    boxPending_ = true;
    boxShown_ = &request;
    SetTimer(messages_, BoxTimer, 1, nullptr);
  }
  ++boxDepth_;
  MessageBoxW(owner, text.c_str(), caption.empty() ? nullptr : caption.c_str(), type);
  --boxDepth_;
  if (scripted_) {
    KillTimer(messages_, BoxTimer);
    boxPending_ = false;
  }
  if (boxDepth_ == 0 && yieldOwed_) {
    yieldOwed_ = false;
    PostMessageW(messages_, MsgScriptYield, 0, 0);
  }
  rethrowFailure();  // a handler failed while the box was open: on to the outer loop
}

void Win32System::scriptedBoxTick() {
  if (!boxPending_) return;
  const HWND box = OpenMessageBox();
  if (box == nullptr) return;
  boxPending_ = false;
  KillTimer(messages_, BoxTimer);
  MessageBoxRequest shown = *boxShown_;
  shown.caption = WideToCp1251(WindowText(box));
  // The box's text is its static control with the id 0xFFFF.
  if (HWND label = GetDlgItem(box, 0xFFFF)) shown.text = WideToCp1251(WindowText(label));
  if (whileBoxOpen_) whileBoxOpen_(shown);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::string Win32System::askSavePath(const SaveFileRequest& request) {
  HWND owner = nullptr;
  if (const auto* window = dynamic_cast<const Win32Window*>(request.owner)) owner = window->hwnd();
  // The filter list: pairs of a shown name and a pattern, each ended by a NUL, then one more.
  std::wstring filters;
  for (const auto& [name, extension] : request.types) {
    const std::wstring pattern = L"*." + Utf8ToWide(extension);
    filters += Cp1251ToWide(name) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
  }
  filters += L'\0';
  std::wstring path = Utf8ToWide(request.suggestedName);
  path.resize(std::max<std::size_t>(path.size() + 1, 32768), L'\0');
  const std::wstring title = Cp1251ToWide(request.title);
  const std::wstring firstExtension =
      request.types.empty() ? std::wstring() : Utf8ToWide(request.types.front().second);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = request.types.empty() ? nullptr : filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = firstExtension.empty() ? nullptr : firstExtension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (answerSave_) {
    saveShown_ = &request;
    SetTimer(messages_, SaveTimer, 20, nullptr);
  }
  ++boxDepth_;
  const bool chosen = GetSaveFileNameW(&dialog) != 0;
  --boxDepth_;
  KillTimer(messages_, SaveTimer);
  saveShown_ = nullptr;
  if (boxDepth_ == 0 && yieldOwed_) {
    yieldOwed_ = false;
    PostMessageW(messages_, MsgScriptYield, 0, 0);
  }
  rethrowFailure();
  if (!chosen) return {};
  path.resize(std::wcslen(path.c_str()));
  // A name without an extension takes the chosen type's.
  const std::size_t type = dialog.nFilterIndex >= 1 ? dialog.nFilterIndex - 1 : 0;
  const std::size_t name = path.find_last_of(L"\\/") + 1;
  if (type < request.types.size() && path.find(L'.', name) == std::wstring::npos) {
    path += L"." + Utf8ToWide(request.types[type].second);
  }
  return WideToUtf8(path);
}

void Win32System::scriptedSaveTick() {
  if (saveShown_ == nullptr) return;
  const HWND dialog = OpenMessageBox();  // a dialog of the common class, as a box is
  // The file name field: a list with a field in the explorer-style dialog, an edit in others.
  const HWND field = dialog != nullptr ? GetDlgItem(dialog, cmb13) : nullptr;
  const HWND edit = dialog != nullptr ? GetDlgItem(dialog, edt1) : nullptr;
  if (field == nullptr && edit == nullptr) return;
  KillTimer(messages_, SaveTimer);
  SaveFileRequest shown = *saveShown_;
  saveShown_ = nullptr;
  shown.title = WideToCp1251(WindowText(dialog));
  const std::string answer = answerSave_ ? answerSave_(shown) : std::string();
  if (answer.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SetWindowTextW(field != nullptr ? field : edit, Utf8ToWide(answer).c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::unique_ptr<Timer> Win32System::createTimer(std::function<void()> onTick) {
  return std::make_unique<Win32Timer>(*this, std::move(onTick));
}

UINT_PTR Win32System::addTimer(std::shared_ptr<TimerState> state) {
  timers_.push_back({nextTimer_, std::move(state)});
  return nextTimer_++;
}

void Win32System::removeTimer(UINT_PTR id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [id](const TimerSlot& slot) { return slot.id == id; }),
                timers_.end());
}

void Win32System::tick(UINT_PTR id) {
  for (const TimerSlot& slot : timers_) {
    if (slot.id != id) continue;
    // The handler may release its own timer; the state lives on until it returns. A tick that
    // comes while the same handler runs (it opened a modal box) is handed over too: the handler
    // decides whether to queue it or drop it.
    const std::shared_ptr<TimerState> state = slot.state;
    state->onTick();
    return;
  }
}

std::unique_ptr<ApplicationWindow> Win32System::createApplicationWindow() {
  return std::make_unique<Win32ApplicationWindow>();
}

std::unique_ptr<Window> Win32System::createWindow(ApplicationWindow* owner) {
  return std::make_unique<Win32Window>(dynamic_cast<Win32ApplicationWindow*>(owner));
}

std::unique_ptr<EditControl> Win32System::createEdit(Window& parent) {
  return std::make_unique<Win32Edit>(dynamic_cast<Win32Window&>(parent));
}

std::unique_ptr<ComboBoxControl> Win32System::createComboBox(Window& parent, bool editable) {
  return std::make_unique<Win32ComboBox>(dynamic_cast<Win32Window&>(parent), editable);
}

std::unique_ptr<StaticControl> Win32System::createStatic(Window& parent) {
  return std::make_unique<Win32Static>(dynamic_cast<Win32Window&>(parent));
}

void Win32System::fail(std::exception_ptr failure) {
  if (!failure_) failure_ = std::move(failure);
  PostQuitMessage(1);  // ends a modal loop too (a message box), which passes it on
}

void Win32System::rethrowFailure() {
  if (!failure_) return;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  std::exception_ptr failure = failure_;
  failure_ = nullptr;
  std::rethrow_exception(failure);
}

void Win32System::yieldReached() {
  // A script waits for a person's view of the program: never in the middle of a box's answer.
  if (boxDepth_ > 0) {
    yieldOwed_ = true;
    return;
  }
  if (yield_) yield_();
}

Win32Window* Win32System::windowOf(HWND hwnd) const {
  if (hwnd == nullptr || windowClass_ == 0 ||
      GetClassLongPtrW(hwnd, GCW_ATOM) != static_cast<ULONG_PTR>(windowClass_)) {
    return nullptr;
  }
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Win32System::dispatch(const MSG& msg) {
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_KEYUP ||
      msg.message == WM_SYSKEYUP) {
    Win32Window* window = windowOf(GetAncestor(msg.hwnd, GA_ROOT));
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (window != nullptr && window->windowKey(msg.hwnd, static_cast<UINT>(msg.wParam), down))
      return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

bool Win32System::pumpOne() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message != WM_QUIT) dispatch(msg);
  return true;
}

void Win32System::runEventLoop() {
  rethrowFailure();  // a handler failed before the loop ran (while the window was shown)
  quitRequested_ = false;
  while (!quitRequested_ && !failure_) {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    dispatch(msg);
  }
  quitRequested_ = false;
  rethrowFailure();
}

void Win32System::quit() {
  quitRequested_ = true;
  PostMessageW(messages_, WM_NULL, 0, 0);  // wakes a loop that waits for a message
}

}  // namespace win32

std::unique_ptr<WindowSystem> CreateWin32WindowSystem() {
  return std::make_unique<win32::Win32System>();
}

}  // namespace rcf::platform
