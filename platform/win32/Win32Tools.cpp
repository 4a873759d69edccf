// What the program adds beside the calculator, on Win32: a window's context menu and its
// shortcuts, the clipboard as UTF-16 text with CR LF line ends, a canvas that paints a picture
// with GDI, and push buttons.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/Picture.h"
#include "platform/win32/Win32Internals.h"

namespace rcf::platform::win32 {

namespace {

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

unsigned HeldModifiers() {
  return (KeyDown(VK_SHIFT) ? 1u : 0u) | (KeyDown(VK_CONTROL) ? 2u : 0u) |
         (KeyDown(VK_MENU) ? 4u : 0u);
}

bool Matches(const Shortcut& s, UINT key, unsigned modifiers) {
  if (s.modifiers != modifiers) return false;
  if (s.escape) return key == VK_ESCAPE;
  if (s.function >= 1 && s.function <= 12) return key == VK_F1 + static_cast<UINT>(s.function) - 1;
  if (s.letter >= 'A' && s.letter <= 'Z') return key == static_cast<UINT>(s.letter);
  return false;
}

// The chord as a menu shows it right of the item's text.
std::wstring ChordText(const Shortcut& s) {
  std::wstring key;
  if (s.function >= 1 && s.function <= 12) key = L"F" + std::to_wstring(s.function);
  if (s.letter >= 'A' && s.letter <= 'Z') key = std::wstring(1, static_cast<wchar_t>(s.letter));
  if (s.escape) key = L"Esc";
  if (key.empty()) return key;
  return std::wstring((s.modifiers & 2) != 0 ? L"Ctrl+" : L"") +
         ((s.modifiers & 1) != 0 ? L"Shift+" : L"") + ((s.modifiers & 4) != 0 ? L"Alt+" : L"") +
         key;
}

bool HasClass(HWND hwnd, const wchar_t* cls) {
  wchar_t name[16];
  return hwnd != nullptr && GetClassNameW(hwnd, name, 16) > 0 && _wcsicmp(name, cls) == 0;
}

// An edit box, not the text field of a list, which belongs to the list.
bool IsEditBox(HWND hwnd) {
  return HasClass(hwnd, L"Edit") && !HasClass(GetParent(hwnd), L"ComboBox");
}

// Windows text ends its lines with CR LF; the program's texts with LF.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

std::wstring WithoutCr(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += text[i];
  }
  return out;
}

// Another program may hold the clipboard for a moment.
bool OpenTheClipboard(HWND owner) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(5);
  }
  return false;
}

constexpr wchar_t CanvasClass[] = L"RcfCanvas";
// A face every Windows has since XP (and Wine ships), with Greek letters for tau and pi.
constexpr wchar_t PictureFace[] = L"Tahoma";

// Picture coordinates to the control's pixels: scaled to fit, centred.
struct Placement {
  double scale = 1, left = 0, top = 0;
  int x(double px) const { return static_cast<int>(std::lround(left + px * scale)); }
  int y(double py) const { return static_cast<int>(std::lround(top + py * scale)); }
  int length(double d) const { return std::max(1, static_cast<int>(std::lround(d * scale))); }
};

HFONT PictureFont(int height, bool bold, bool turned) {
  LOGFONTW lf{};
  lf.lfHeight = -std::max(1, height);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfEscapement = turned ? 900 : 0;  // tenths of a degree, anticlockwise
  lf.lfOrientation = lf.lfEscapement;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // only outline fonts turn
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::wcsncpy(lf.lfFaceName, PictureFace, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// Every object a painting makes is deleted when it is done with; the device context gets its
// own back first.
class Painter {
 public:
  Painter(HDC dc, const Placement& at) : dc_(dc), at_(at) {}

  void operator()(const PictureFrame& f) const {
    const HPEN pen = CreatePen(PS_SOLID, at_.length(1), ResolveColor(f.color));
    const HGDIOBJ oldPen = SelectObject(dc_, pen);
    const HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    Rectangle(dc_, at_.x(f.x), at_.y(f.y), at_.x(f.x + f.w) + 1, at_.y(f.y + f.h) + 1);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(pen);
  }

  void operator()(const PictureLine& l) const {
    if (l.points.size() < 2) return;
    LOGBRUSH brush{BS_SOLID, ResolveColor(l.color), 0};
    const DWORD dash[] = {static_cast<DWORD>(at_.length(DashLength)),
                          static_cast<DWORD>(at_.length(DashGap))};
    const HPEN pen = ExtCreatePen(
        PS_GEOMETRIC | (l.dashed ? PS_USERSTYLE : PS_SOLID) | PS_ENDCAP_FLAT | PS_JOIN_ROUND,
        static_cast<DWORD>(at_.length(l.width)), &brush, l.dashed ? 2 : 0,
        l.dashed ? dash : nullptr);
    const HGDIOBJ old = SelectObject(dc_, pen);
    std::vector<POINT> points;
    for (const PicturePoint& p : l.points) points.push_back({at_.x(p.x), at_.y(p.y)});
    Polyline(dc_, points.data(), static_cast<int>(points.size()));
    SelectObject(dc_, old);
    DeleteObject(pen);
  }

  void operator()(const PictureArea& a) const {
    if (a.points.size() < 3) return;
    const HBRUSH brush = CreateSolidBrush(ResolveColor(a.color));
    const HGDIOBJ oldBrush = SelectObject(dc_, brush);
    const HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    std::vector<POINT> points;
    for (const PicturePoint& p : a.points) points.push_back({at_.x(p.x), at_.y(p.y)});
    Polygon(dc_, points.data(), static_cast<int>(points.size()));
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }

  void operator()(const PictureDot& d) const {
    const HBRUSH brush = CreateSolidBrush(ResolveColor(d.color));
    const HGDIOBJ oldBrush = SelectObject(dc_, brush);
    const HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    const double r = d.radius;
    // A null pen leaves the right and bottom edges out: one pixel more each way.
    Ellipse(dc_, at_.x(d.at.x - r), at_.y(d.at.y - r), at_.x(d.at.x + r) + 1,
            at_.y(d.at.y + r) + 1);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }

  void operator()(const PictureText& t) const {
    const std::wstring text = Utf8ToWide(t.utf8);
    if (text.empty()) return;
    const HFONT font = PictureFont(at_.length(t.size), t.bold, t.turned);
    const HGDIOBJ old = SelectObject(dc_, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    // The run's top left corner, along its own lines: back from the point by the share of
    // its width and height that the anchors ask for.
    const double w = extent.cx;
    const double h = metrics.tmAscent + metrics.tmDescent;
    const double along = t.horizontal == 0 ? 0 : t.horizontal == 1 ? -w / 2 : -w;
    const double across = t.vertical == 0 ? 0 : t.vertical == 1 ? -h / 2 : -h;
    const double px = at_.left + t.at.x * at_.scale;
    const double py = at_.top + t.at.y * at_.scale;
    // A quarter turn left: the text runs up the screen, its top towards the left.
    const double x = t.turned ? px + across : px + along;
    const double y = t.turned ? py - along : py + across;
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    ExtTextOutW(dc_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0, nullptr,
                text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc_, old);
    DeleteObject(font);
  }

 private:
  HDC dc_;
  Placement at_;
};

}  // namespace

// Paints the whole client area of a canvas into an off-screen bitmap first, so that a redraw
// never shows half a picture.
void PaintPicture(HDC target, const RECT& area, const Picture& picture, int dpi) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  const HDC dc = CreateCompatibleDC(target);
  const HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HBRUSH background = CreateSolidBrush(ResolveColor(picture.background));
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, background);
  DeleteObject(background);
  if (!picture.message.empty()) {
    const HFONT font = PictureFont(ToDpi(16, dpi), false, false);
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = Utf8ToWide(picture.message);
    RECT box{ToDpi(8, dpi), 0, width - ToDpi(8, dpi), height};
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT measured = box;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    const int lines = measured.bottom - measured.top;
    box.top = (height - lines) / 2;
    box.bottom = box.top + lines;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
  } else if (picture.width > 0 && picture.height > 0) {
    Placement at;
    at.scale = std::min(width / static_cast<double>(picture.width),
                        height / static_cast<double>(picture.height));
    at.left = (width - picture.width * at.scale) / 2;
    at.top = (height - picture.height * at.scale) / 2;
    const Painter painter(dc, at);
    for (const PictureItem& item : picture.items) std::visit(painter, item);
  }
  BitBlt(target, area.left, area.top, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

namespace {

HWND CreateCanvasWindow(Win32Window& window) {
  static const ATOM registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = CanvasClass;
    return RegisterClassExW(&cls);
  }();
  if (registered == 0) return nullptr;
  return CreateWindowExW(0, CanvasClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, window.hwnd(),
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

class Win32Canvas final : public Win32Control<CanvasCommon> {
 public:
  explicit Win32Canvas(Win32Window& window)
      : Win32Control<CanvasCommon>(&window, CreateCanvasWindow(window), false) {}
  ~Win32Canvas() override { dropHandlers(); }

  void setPicture(Picture picture) override {
    picture_ = std::move(picture);
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
  }
  const Picture& picture() const override { return picture_; }

  LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;  // the painting covers every pixel
      case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT area;
        GetClientRect(hwnd, &area);
        PaintPicture(dc, area, picture_, dpi());
        if (GetFocus() == hwnd) {
          RECT inside = area;
          InflateRect(&inside, -2, -2);
          DrawFocusRect(dc, &inside);
        }
        EndPaint(hwnd, &paint);
        return 0;
      }
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return Win32Control<CanvasCommon>::childMessage(hwnd, msg, wParam, lParam);
      case WM_PRINTCLIENT: {
        RECT area;
        GetClientRect(hwnd, &area);
        PaintPicture(reinterpret_cast<HDC>(wParam), area, picture_, dpi());
        return 0;
      }
      case WM_KEYDOWN:
        if (HeldModifiers() == 0) {
          const auto key = wParam == VK_LEFT    ? CanvasKey::Left
                           : wParam == VK_RIGHT ? CanvasKey::Right
                           : wParam == VK_HOME  ? CanvasKey::Home
                           : wParam == VK_END   ? CanvasKey::End
                                                : std::optional<CanvasKey>();
          if (key) {
            // A disabled window takes no input, though a message posted to it still arrives.
            if (IsWindowEnabled(hwnd)) reportKey(*key);
            return 0;
          }
        }
        return Win32Control<CanvasCommon>::childMessage(hwnd, msg, wParam, lParam);
      case WM_LBUTTONDOWN:
        // A tab stop takes the focus from the click; the drag stays the canvas's off its edge.
        if (!IsWindowEnabled(hwnd)) return 0;
        if (keptTabStop()) SetFocus(hwnd);
        SetCapture(hwnd);
        pointAt(hwnd, lParam);
        return 0;
      case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) != 0) pointAt(hwnd, lParam);
        return 0;
      case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
      default:
        // A right click is the window's: the default procedure hands its menu request up.
        return Win32Control<CanvasCommon>::childMessage(hwnd, msg, wParam, lParam);
    }
  }

 private:
  void pointAt(HWND hwnd, LPARAM lParam) {
    RECT area;
    GetClientRect(hwnd, &area);
    // Client pixels, signed: a drag held past the left or top edge has negative ones.
    if (!IsWindowEnabled(hwnd)) return;
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    reportPointer(FitPicture(picture_, area.right, area.bottom).toPicture(x, y));
  }

  Picture picture_;
};

class Win32Button final : public Win32Control<ButtonCommon> {
 public:
  explicit Win32Button(Win32Window& window)
      : Win32Control<ButtonCommon>(
            &window,
            CreateWindowExW(0, L"BUTTON", L"",
                            WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                            window.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr),
            true) {}
  ~Win32Button() override {
    if (window_ != nullptr) window_->setDefaultButton(this, false);
  }

  void setText(std::string_view text) override {
    if (hwnd_ != nullptr) SetWindowTextW(hwnd_, Cp1251ToWide(text).c_str());
  }
  std::string text() const override {
    if (hwnd_ == nullptr) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return WideToCp1251(text);
  }
  void setDefault(bool on) override {
    if (window_ != nullptr) window_->setDefaultButton(this, on);
    // The thick frame that shows which button Enter presses.
    if (hwnd_ != nullptr)
      SendMessageW(hwnd_, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }

  // The control reports a click or Space.
  void command(WORD code) override {
    if (code == BN_CLICKED) press();
  }
  LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    // The control itself takes no Enter: on a button, Enter presses it.
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
      press();
      return 0;
    }
    if (msg == WM_CHAR && wParam == L'\r') return 0;
    return Win32Control<ButtonCommon>::childMessage(hwnd, msg, wParam, lParam);
  }

  bool pressable() const {
    return hwnd_ != nullptr && IsWindowEnabled(hwnd_) && IsWindowVisible(hwnd_);
  }
  void press() {
    if (pressable()) reportClick();
  }
};

// A list, or the field of one, whose items are showing.
bool IsDroppedList(HWND hwnd) {
  const HWND list = HasClass(hwnd, L"ComboBox")              ? hwnd
                    : HasClass(GetParent(hwnd), L"ComboBox") ? GetParent(hwnd)
                                                             : nullptr;
  return list != nullptr && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace

std::unique_ptr<CanvasControl> Win32System::createCanvas(Window& parent) {
  return std::make_unique<Win32Canvas>(dynamic_cast<Win32Window&>(parent));
}

std::unique_ptr<ButtonControl> Win32System::createButton(Window& parent) {
  return std::make_unique<Win32Button>(dynamic_cast<Win32Window&>(parent));
}

void Win32Window::setDefaultButton(Win32Node* button, bool on) {
  if (on) {
    if (defaultButton_ != nullptr && defaultButton_ != button) {
      auto& previous = static_cast<Win32Button&>(*defaultButton_);
      defaultButton_ = nullptr;
      previous.setDefault(false);
    }
    defaultButton_ = button;
  } else if (defaultButton_ == button) {
    defaultButton_ = nullptr;
  }
}

bool Win32Window::pressDefault(HWND focus) {
  // A button presses itself; Enter in an open list takes its item, in a table activates its row.
  if (defaultButton_ == nullptr || HasClass(focus, L"Button") || IsDroppedList(focus) ||
      HasClass(focus, L"SysListView32")) {
    return false;
  }
  auto& button = static_cast<Win32Button&>(*defaultButton_);
  if (!button.pressable()) return false;
  button.press();
  return true;
}

bool Win32Window::setContextMenu(std::vector<MenuCommand> commands) {
  menu_ = std::move(commands);
  return true;
}

bool Win32Window::windowKey(HWND focus, UINT key, bool down) {
  if (hwnd_ == nullptr) return false;
  const unsigned modifiers = HeldModifiers();
  if (key == VK_RETURN && modifiers == 0 && defaultButton_ != nullptr) {
    return down && pressDefault(focus);
  }
  if (menu_.empty()) return false;
  const bool menuKey = (key == VK_APPS && modifiers == 0) || (key == VK_F10 && modifiers == 1);
  // Shift+F10 and the Menu key in an edit box open its own edit menu.
  const bool opens = menuKey && !IsEditBox(focus);
  if (!down) return opens;  // the release of a key that opened the menu goes nowhere either
  for (const MenuCommand& command : menu_) {
    // Escape in a list that is open closes the list, not the window.
    if (command.shortcut.escape && focus != nullptr && IsDroppedList(focus)) continue;
    if (Matches(command.shortcut, key, modifiers)) {
      const auto run = command.run;  // the command may replace the menu
      if (run) {
        Guarded([&] {
          run();
          return LRESULT{0};
        });
      }
      return true;
    }
  }
  if (!opens) return false;
  RECT r;
  GetWindowRect(focus != nullptr && IsChild(hwnd_, focus) ? focus : hwnd_, &r);
  openMenu({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return true;
}

void Win32Window::openMenu(POINT at) {
  if (menu_.empty() || hwnd_ == nullptr) return;
  const HMENU popup = CreatePopupMenu();
  if (popup == nullptr) return;
  for (std::size_t i = 0; i < menu_.size(); ++i) {
    std::wstring text = Cp1251ToWide(menu_[i].text);
    const std::wstring chord = ChordText(menu_[i].shortcut);
    if (!chord.empty()) text += L"\t" + chord;
    AppendMenuW(popup, MF_STRING, i + 1, text.c_str());
  }
  // The menu closes when the user clicks elsewhere only while its owner is in front.
  SetForegroundWindow(hwnd_);
  const HWND owner = hwnd_;
  const auto chosen = static_cast<std::size_t>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
                     at.y, 0, owner, nullptr));
  DestroyMenu(popup);
  PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen >= 1 && chosen <= menu_.size() && hwnd_ != nullptr) {
    const auto run = menu_[chosen - 1].run;
    if (run) run();
  }
}

bool Win32System::setClipboardText(std::string_view utf8) {
  if (!OpenTheClipboard(messages_)) return false;
  bool done = false;
  if (EmptyClipboard()) {
    const std::wstring text = WithCrLf(Utf8ToWide(utf8));
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* to = GlobalLock(memory)) {
        std::wmemcpy(static_cast<wchar_t*>(to), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      if (!done) GlobalFree(memory);  // the clipboard owns it only once it took it
    }
  }
  CloseClipboard();
  return done;
}

std::string Win32System::clipboardText() {
  if (!OpenTheClipboard(messages_)) return {};
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
      text.assign(chars, wcsnlen(chars, limit));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return WideToUtf8(WithoutCr(text));
}

}  // namespace rcf::platform::win32
