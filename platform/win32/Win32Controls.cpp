// The Windows controls behind the window layer: a top-level window with a status bar, and the
// "EDIT", "COMBOBOX" and "STATIC" controls, each reporting what the elements rely on.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/win32/Win32Internals.h"

namespace rcf::platform::win32 {

namespace {

constexpr wchar_t NodeProperty[] = L"rcf.node";
constexpr wchar_t WindowClass[] = L"RcfWindow";

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  auto* node = reinterpret_cast<Win32Node*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ChildProc, 1);
    const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    if (hwnd == node->hwnd()) {
      Guarded([&] {
        node->gone();
        return LRESULT{0};
      });
    }
    return result;
  }
  // The inner edit of an editable list is what a reader meets first: it takes the list's name.
  if (msg == WM_GETOBJECT) {
    const LRESULT named = Guarded(
        [&] { return AnswerAccessibleName(hwnd, wParam, lParam, node->keptAccessibleName()); });
    if (named != 0) return named;
  }
  return Guarded([&] { return node->childMessage(hwnd, msg, wParam, lParam); });
}

// The status bar's name for a reader: its panels' texts without the tabs that only align them.
LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, StatusProc, 1);
  if (msg != WM_GETOBJECT) return DefSubclassProc(hwnd, msg, wParam, lParam);
  const LRESULT named = Guarded([&] {
    const int parts = static_cast<int>(SendMessageW(hwnd, SB_GETPARTS, 0, 0));
    std::wstring spoken;
    for (int i = 0; i < parts; ++i) {
      const auto length = LOWORD(SendMessageW(hwnd, SB_GETTEXTLENGTHW, i, 0));
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(hwnd, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(text.data()));
      text.resize(length);
      const auto first = text.find_first_not_of(L'\t');
      if (first == std::wstring::npos) continue;
      if (!spoken.empty()) spoken += L' ';
      spoken += text.substr(first);
    }
    return AnswerAccessibleName(hwnd, wParam, lParam, WideToCp1251(spoken));
  });
  return named != 0 ? named : DefSubclassProc(hwnd, msg, wParam, lParam);
}

HWND CreateChild(Win32Window& window, const wchar_t* cls, DWORD style, DWORD exStyle) {
  return CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                         window.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
}

Rect PhysicalRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::wstring TextOf(HWND hwnd) {
  if (hwnd == nullptr) return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// ---- Win32Node ----

Win32Node::Win32Node(Win32Window* window, HWND hwnd, bool tabStop) : window_(window), hwnd_(hwnd) {
  tabStop_ = tabStop;
  if (hwnd_ == nullptr) return;
  SetPropW(hwnd_, NodeProperty, this);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  subclass(hwnd_);
  if (window_ != nullptr) window_->adopt(this);
}

Win32Node::~Win32Node() {
  dropDestroyedHandler();
  for (HWND hwnd : subclassed_) {
    if (IsWindow(hwnd)) RemoveWindowSubclass(hwnd, ChildProc, 1);
  }
  if (hwnd_ != nullptr) {
    RemovePropW(hwnd_, NodeProperty);
    DestroyWindow(hwnd_);
  }
  if (window_ != nullptr) window_->release(this);
  if (hfont_ != nullptr) DeleteObject(hfont_);
  if (brush_ != nullptr) DeleteObject(brush_);
  if (toolTip_ != nullptr && IsWindow(toolTip_)) DestroyWindow(toolTip_);
}

void Win32Node::subclass(HWND hwnd) {
  SetWindowSubclass(hwnd, ChildProc, 1, reinterpret_cast<DWORD_PTR>(this));
  subclassed_.push_back(hwnd);
}

LRESULT Win32Node::childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Tab (without Ctrl or Alt) is navigation or nothing, never a character.
  if (msg == WM_KEYDOWN && wParam == VK_TAB && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) {
    if (window_ != nullptr && window_->tabNavigation()) window_->tab(!KeyDown(VK_SHIFT));
    return 0;
  }
  if (msg == WM_CHAR && wParam == L'\t') return 0;
  if (msg == WM_SETFOCUS && window_ != nullptr) window_->childFocused(hwnd);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void Win32Node::showToolTip(std::string_view text) {
  if (hwnd_ == nullptr || window_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_->hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  if (toolTip_ != nullptr) SendMessageW(toolTip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  if (text.empty()) return;
  if (toolTip_ == nullptr) {
    // Owned by the window, so it goes with it.
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_->hwnd(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (toolTip_ == nullptr) return;
    // A long text wraps instead of running off the screen.
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  std::wstring wide = Cp1251ToWide(text);
  tool.lpszText = wide.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

int Win32Node::dpi() const { return window_ != nullptr ? window_->dpi() : BaseDpi; }

void Win32Node::place(const Rect& rect) {
  layout_ = rect;
  placed_ = true;
  if (hwnd_ != nullptr) movePhysical(ToDpi(rect, dpi()));
}

Rect Win32Node::placed() const {
  if (hwnd_ == nullptr) return {};
  return FromDpi(PhysicalRect(hwnd_), dpi());
}

void Win32Node::movePhysical(const Rect& rect) {
  MoveWindow(hwnd_, rect.left, rect.top, rect.width, rect.height, TRUE);
}

void Win32Node::rescale() {
  if (hwnd_ == nullptr) return;
  applyFont();
  if (placed_) movePhysical(ToDpi(layout_, dpi()));
}

void Win32Node::tabbedInto() {
  if (hwnd_ != nullptr) SetFocus(hwnd_);
}

void Win32Node::gone() {
  hwnd_ = nullptr;
  subclassed_.clear();
  // The handler may delete this handle.
  reportDestroyed();
}

void Win32Node::destroyWindow() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, SW_HIDE);
  DestroyWindow(hwnd_);
}

void Win32Node::showSunkenEdge(bool on) {
  setStyleBits(WS_EX_CLIENTEDGE, on ? WS_EX_CLIENTEDGE : 0, true);
}

void Win32Node::showTabStop(bool on) { setStyleBits(WS_TABSTOP, on ? WS_TABSTOP : 0); }

void Win32Node::applyFont() {
  if (hwnd_ == nullptr || !hasFont_) return;
  LOGFONTW lf{};
  lf.lfHeight = ToDpi(font_.height, dpi());
  lf.lfWeight = (font_.style & 1) != 0 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font_.style & 2) != 0;
  lf.lfUnderline = (font_.style & 4) != 0;
  lf.lfStrikeOut = (font_.style & 8) != 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::wstring face = Cp1251ToWide(font_.face.empty() ? "MS Shell Dlg" : font_.face);
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  const HFONT old = hfont_;
  hfont_ = CreateFontIndirectW(&lf);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(hfont_), TRUE);
  if (old != nullptr) DeleteObject(old);
}

LRESULT Win32Node::colorMessage(HDC dc) {
  if (brush_ == nullptr) brush_ = CreateSolidBrush(ResolveColor(background_));
  SetTextColor(dc, ResolveColor(font_.color));
  SetBkColor(dc, ResolveColor(background_));
  return reinterpret_cast<LRESULT>(brush_);
}

void Win32Node::setStyleBits(LONG_PTR clear, LONG_PTR set, bool extended) {
  if (hwnd_ == nullptr) return;
  const int which = extended ? GWL_EXSTYLE : GWL_STYLE;
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, which);
  const LONG_PTR changed = (style & ~clear) | set;
  if (changed == style) return;
  SetWindowLongPtrW(hwnd_, which, changed);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---- Win32Edit ----

Win32Edit::Win32Edit(Win32Window& window)
    : Win32Control<EditCommon>(
          &window,
          CreateChild(window, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | WS_BORDER, 0),
          true) {
  if (hwnd_ != nullptr) SendMessageW(hwnd_, EM_SETLIMITTEXT, MaxEditLength, 0);
}

std::string Win32Edit::text() const { return WideToCp1251(TextOf(hwnd_)); }

void Win32Edit::setText(std::string_view text) {
  if (hwnd_ == nullptr) return;
  const std::wstring wide = Cp1251ToWide(text.substr(0, static_cast<std::size_t>(maxLength_)));
  // Windows reports a text set by the program with the caret still at the start; the report
  // made here comes once, whether the text changed or not, with the caret at the end.
  quiet_ = true;
  SetWindowTextW(hwnd_, wide.c_str());
  quiet_ = false;
  reported_ = wide;
  setSelection(static_cast<int>(wide.size()), static_cast<int>(wide.size()));
  reportChange();
}

int Win32Edit::selectionStart() const {
  if (hwnd_ == nullptr) return 0;
  DWORD start = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

int Win32Edit::selectionEnd() const {
  if (hwnd_ == nullptr) return 0;
  DWORD end = 0;
  SendMessageW(hwnd_, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end);
}

void Win32Edit::setSelection(int start, int end) {
  if (hwnd_ == nullptr) return;
  start = std::max(start, 0);
  end = std::max(end, 0);
  SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), end);
  if (handlingKey_ > 0) selectionSet_ = std::pair{start, end};
}

void Win32Edit::setAlignment(TextAlign align) {
  const LONG_PTR bits = align == TextAlign::Right    ? ES_RIGHT
                        : align == TextAlign::Center ? ES_CENTER
                                                     : ES_LEFT;
  if (hwnd_ == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  if ((style & (ES_CENTER | ES_RIGHT)) == bits) return;
  // An edit control keeps the alignment it was made with: a new control takes the old one's
  // place, with its text, selection, font, limit and state.
  const HWND old = hwnd_;
  RECT r;
  GetWindowRect(old, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(old), reinterpret_cast<POINT*>(&r), 2);
  const std::wstring text = TextOf(old);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const auto password = SendMessageW(old, EM_GETPASSWORDCHAR, 0, 0);
  const HWND fresh = CreateWindowExW(
      static_cast<DWORD>(GetWindowLongPtrW(old, GWL_EXSTYLE)), L"EDIT", text.c_str(),
      static_cast<DWORD>((style & ~(ES_CENTER | ES_RIGHT)) | bits), r.left, r.top, r.right - r.left,
      r.bottom - r.top, GetParent(old), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (fresh == nullptr) return;
  const bool focused = GetFocus() == old;
  SetWindowPos(fresh, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(fresh, WM_SETFONT, SendMessageW(old, WM_GETFONT, 0, 0), FALSE);
  SendMessageW(fresh, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  SendMessageW(fresh, EM_SETPASSWORDCHAR, static_cast<WPARAM>(password), 0);
  SendMessageW(fresh, EM_SETSEL, start, static_cast<LPARAM>(end));
  RemoveWindowSubclass(old, ChildProc, 1);
  RemovePropW(old, NodeProperty);
  subclassed_.clear();
  hwnd_ = fresh;
  SetPropW(fresh, NodeProperty, static_cast<Win32Node*>(this));
  subclass(fresh);
  DestroyWindow(old);
  if (focused) SetFocus(fresh);
}

void Win32Edit::setReadOnly(bool on) {
  if (hwnd_ != nullptr) SendMessageW(hwnd_, EM_SETREADONLY, on, 0);
}

void Win32Edit::setPassword(bool on) {
  if (hwnd_ == nullptr) return;
  SendMessageW(hwnd_, EM_SETPASSWORDCHAR, on ? L'*' : 0, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Edit::setMaxLength(int length) {
  maxLength_ = length <= 0 || length > MaxEditLength ? MaxEditLength : length;
  if (hwnd_ != nullptr) SendMessageW(hwnd_, EM_SETLIMITTEXT, maxLength_, 0);
}

void Win32Edit::showSunkenEdge(bool on) {
  setStyleBits(WS_BORDER, on ? 0 : WS_BORDER);
  setStyleBits(WS_EX_CLIENTEDGE, on ? WS_EX_CLIENTEDGE : 0, true);
}

void Win32Edit::command(WORD code) {
  if (code != EN_CHANGE || quiet_) return;
  // A key refused at the length limit is no change, though Wine reports one; a key that
  // replaced a selection is one, even with the same text.
  std::wstring now = TextOf(hwnd_);
  if (now == reported_ && !(handlingKey_ > 0 && replacing_)) return;
  reported_ = std::move(now);
  reportChange();
}

LRESULT Win32Edit::childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The control reports a change made by the user from inside its own handling of the key or
  // the clipboard, and may place the caret after that: a selection the report set (the program
  // putting text back, or selecting a refill) is given back once the control is done.
  const bool edits = msg == WM_CHAR || msg == WM_KEYDOWN || msg == WM_PASTE || msg == WM_CUT ||
                     msg == WM_CLEAR || msg == WM_UNDO || msg == EM_UNDO;
  if (!edits) return Win32Control<EditCommon>::childMessage(hwnd, msg, wParam, lParam);
  const std::weak_ptr<bool> alive = life_;
  const bool outerReplacing = replacing_;
  if (msg == WM_CHAR || msg == WM_PASTE) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    replacing_ = start != end && (msg == WM_PASTE || wParam >= L' ');
  }
  const int outer = handlingKey_++;
  const std::optional<std::pair<int, int>> outerSelection = std::exchange(selectionSet_, {});
  const LRESULT result = Win32Control<EditCommon>::childMessage(hwnd, msg, wParam, lParam);
  if (alive.expired()) return result;  // the report destroyed the box
  handlingKey_ = outer;
  replacing_ = outerReplacing;
  const std::optional<std::pair<int, int>> set = std::exchange(selectionSet_, outerSelection);
  if (set && hwnd_ != nullptr) {
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(set->first), set->second);
    if (outer > 0) selectionSet_ = set;
  }
  return result;
}

void Win32Edit::tabbedInto() {
  if (hwnd_ == nullptr) return;
  SetFocus(hwnd_);
  SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

// ---- Win32ComboBox ----

Win32ComboBox::Win32ComboBox(Win32Window& window, bool editable)
    : Win32Control<ComboBoxCommon>(
          &window,
          CreateChild(window, L"COMBOBOX",
                      WS_TABSTOP | WS_VSCROLL |
                          (editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST),
                      0),
          true),
      editable_(editable) {
  if (hwnd_ == nullptr) return;
  if (editable_ && field() != hwnd_) subclass(field());
}

HWND Win32ComboBox::field() const {
  if (hwnd_ == nullptr) return nullptr;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (editable_ && GetComboBoxInfo(hwnd_, &info) && info.hwndItem != nullptr) return info.hwndItem;
  return hwnd_;
}

void Win32ComboBox::clearItems() {
  if (hwnd_ == nullptr) return;
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  if (editable_) SetWindowTextW(hwnd_, L"");
  known_ = -1;
}

void Win32ComboBox::addItem(std::string_view text) {
  if (hwnd_ == nullptr) return;
  const std::wstring wide = Cp1251ToWide(text);
  int at = itemCount();
  if (sorted_) {
    const std::string item(text);
    while (at > 0 && LessNoCase(item, itemText(at - 1))) --at;
  }
  // Inserting before the selected item moves the selection along with it.
  SendMessageW(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(at),
               reinterpret_cast<LPARAM>(wide.c_str()));
  known_ = currentIndex();
}

int Win32ComboBox::itemCount() const {
  return hwnd_ == nullptr ? 0 : static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

std::string Win32ComboBox::itemText(int index) const {
  if (hwnd_ == nullptr || index < 0 || index >= itemCount()) return {};
  const auto length = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return WideToCp1251(text);
}

std::int32_t Win32ComboBox::itemData(int index) const {
  if (hwnd_ == nullptr || index < 0 || index >= itemCount()) return -1;
  return static_cast<std::int32_t>(
      SendMessageW(hwnd_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void Win32ComboBox::setItemData(int index, std::int32_t value) {
  if (hwnd_ != nullptr && index >= 0 && index < itemCount()) {
    SendMessageW(hwnd_, CB_SETITEMDATA, static_cast<WPARAM>(index), value);
  }
}

int Win32ComboBox::currentIndex() const {
  return hwnd_ == nullptr ? -1 : static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void Win32ComboBox::setCurrentIndex(int index) {
  if (hwnd_ == nullptr) return;
  if (index < 0 || index >= itemCount()) index = -1;
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  known_ = currentIndex();
}

std::string Win32ComboBox::editText() const { return WideToCp1251(TextOf(hwnd_)); }

void Win32ComboBox::setEditText(std::string_view text) {
  if (hwnd_ != nullptr && editable_) SetWindowTextW(hwnd_, Cp1251ToWide(text).c_str());
}

void Win32ComboBox::setVisibleItems(int count) {
  visibleItems_ = std::max(count, 1);
  if (hwnd_ == nullptr) return;
  SendMessageW(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(visibleItems_), 0);
  if (placed_) {
    movePhysical(ToDpi(layout_, dpi()));
  } else {
    // Not placed yet: the open list grows from where the control is.
    const Rect r = PhysicalRect(hwnd_);
    movePhysical({r.left, r.top, r.width, 0});
  }
}

void Win32ComboBox::movePhysical(const Rect& rect) {
  // The height given to a combo box includes its open list: room for the visible items, in the
  // item height the control's font gives.
  const int item = static_cast<int>(SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0));
  const int rows = std::max(1, std::min(visibleItems_, std::max(itemCount(), 1)));
  MoveWindow(hwnd_, rect.left, rect.top, rect.width, std::max(rect.height, item * (rows + 2) + 2),
             TRUE);
}

void Win32ComboBox::postChoiceCheck() {
  if (checkPosted_ || hwnd_ == nullptr || window_ == nullptr) return;
  checkPosted_ = true;
  PostMessageW(window_->hwnd(), MsgListChoice, 0, reinterpret_cast<LPARAM>(hwnd_));
}

void Win32ComboBox::choiceSettled() {
  checkPosted_ = false;
  const int index = currentIndex();
  if (index == known_) return;
  known_ = index;
  reportChoice();
}

void Win32ComboBox::command(WORD code) {
  switch (code) {
    case CBN_SELCHANGE:
      // Moving through the open list is no choice yet: closing it with an item is.
      if (SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) break;
      postChoiceCheck();
      break;
    case CBN_SELENDOK:
    case CBN_CLOSEUP:
      // Windows reports the change before the field shows the item: the report waits.
      postChoiceCheck();
      break;
    case CBN_DROPDOWN:
      // Opening the list ends editing the field: a text that names an item chooses it.
      if (editable_) finishEditing();
      postChoiceCheck();
      break;
    case CBN_EDITCHANGE:
      // Windows drops the selection when the typed text names no item; the item chosen stays
      // current until another is chosen, so the list's own selection is put back, leaving the
      // field as typed.
      if (currentIndex() == -1 && known_ >= 0) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(hwnd_, &info) && info.hwndList != nullptr) {
          SendMessageW(info.hwndList, LB_SETCURSEL, static_cast<WPARAM>(known_), 0);
        }
      }
      reportEditChange();
      break;
    default:
      break;
  }
}

LRESULT Win32ComboBox::childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Leaving the field ends editing it, as opening the list does; the list's own parts taking
  // the focus end nothing.
  if (msg == WM_KILLFOCUS && editable_ && hwnd == field()) {
    const auto next = reinterpret_cast<HWND>(wParam);
    if (next != hwnd_ && (next == nullptr || !IsChild(hwnd_, next))) fieldLeft();
  }
  if (msg == WM_MOUSEWHEEL) {
    // Over the field or the button alike, and only while the list has the focus: the turn of a
    // list the pointer merely passes over changes nothing.
    if (hasFocus() && IsWindowEnabled(hwnd_)) wheel(GET_WHEEL_DELTA_WPARAM(wParam));
    return 0;
  }
  return Win32Node::childMessage(hwnd, msg, wParam, lParam);
}

void Win32ComboBox::wheel(int delta) {
  // Fine-grained wheels send parts of a notch: whole notches move the selection.
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  if (notches == 0 || itemCount() == 0) return;
  // Away from the user is towards the first item.
  const int from = currentIndex();
  const int to = std::clamp(from < 0 ? 0 : from - notches, 0, itemCount() - 1);
  if (to == from || SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(to), 0);
  postChoiceCheck();
}

void Win32ComboBox::fieldLeft() {
  finishEditing();
  // A typed text that names no item does not stay beside the item in use.
  const int index = currentIndex();
  if (index >= 0 && WideToCp1251(TextOf(hwnd_)) != itemText(index)) {
    SetWindowTextW(hwnd_, Cp1251ToWide(itemText(index)).c_str());
  }
}

void Win32ComboBox::finishEditing() {
  const std::wstring text = TextOf(hwnd_);
  if (text.empty() || WideToCp1251(text) == itemText(currentIndex())) return;
  const auto found = SendMessageW(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.c_str()));
  if (found == CB_ERR) return;
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  postChoiceCheck();
}

void Win32ComboBox::tabbedInto() {
  if (hwnd_ == nullptr) return;
  SetFocus(hwnd_);
  if (editable_) SendMessageW(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

// ---- Win32Static ----

Win32Static::Win32Static(Win32Window& window)
    : Win32Control<StaticCommon>(
          &window, CreateChild(window, L"STATIC", SS_NOPREFIX | SS_NOTIFY | SS_LEFTNOWORDWRAP, 0),
          false) {
  background_ = ColorButtonFace;
}

void Win32Static::setText(std::string_view text) {
  if (hwnd_ != nullptr) SetWindowTextW(hwnd_, Cp1251ToWide(text).c_str());
}

std::string Win32Static::text() const { return WideToCp1251(TextOf(hwnd_)); }

void Win32Static::applyStyle() {
  // Windows has a left-aligned static that does not wrap; right and centre always wrap.
  const LONG_PTR type = align_ == TextAlign::Right    ? SS_RIGHT
                        : align_ == TextAlign::Center ? SS_CENTER
                        : wordWrap_                   ? SS_LEFT
                                                      : SS_LEFTNOWORDWRAP;
  setStyleBits(SS_TYPEMASK, type);
}

void Win32Static::setAlignment(TextAlign align) {
  align_ = align;
  applyStyle();
}

void Win32Static::setWordWrap(bool on) {
  wordWrap_ = on;
  applyStyle();
}

Size Win32Static::measureText(std::string_view text) const {
  if (hwnd_ == nullptr) return {};
  const HDC dc = GetDC(hwnd_);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  const std::wstring wide = Cp1251ToWide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  const int dpi = this->dpi();
  return {wide.empty() ? 0 : FromDpiUp(static_cast<int>(size.cx), dpi),
          FromDpiUp(static_cast<int>(metrics.tmHeight), dpi)};
}

bool Win32Static::fitsText(const Rect& rect) const {
  const std::string shown = text();
  const Size extent = measureText(shown);
  return !shown.empty() && rect.width == extent.width + 1 && rect.height == extent.height + 1;
}

void Win32Static::setGeometry(const Rect& rect) {
  fitted_ = fitsText(rect);
  place(rect);
}

void Win32Static::rescale() {
  Win32Control<StaticCommon>::rescale();
  // A text's extent does not follow the DPI exactly: a label sized to its text is sized to it
  // again, in the font made for the new DPI.
  if (!fitted_ || hwnd_ == nullptr) return;
  const Size extent = measureText(text());
  place({layout_.left, layout_.top, extent.width + 1, extent.height + 1});
}

TextMetrics Win32Static::textMetrics() const {
  if (hwnd_ == nullptr) return {};
  const HDC screen = GetDC(hwnd_);
  const HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(hwnd_, screen);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  const HGDIOBJ oldFont = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The digits' ink is found by drawing them: bitmap faces have no outlines to ask.
  const wchar_t digits[] = L"0123456789";
  SIZE extent{};
  GetTextExtentPoint32W(dc, digits, 10, &extent);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = std::max<LONG>(extent.cx, 1);
  info.bmiHeader.biHeight = -std::max<LONG>(extent.cy, 1);  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  int inkTop = -1;
  int inkBottom = -1;
  if (bitmap != nullptr && bits != nullptr) {
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, digits, 10);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < all.bottom; ++y) {
      for (int x = 0; x < all.right; ++x) {
        if ((pixels[y * all.right + x] & 0xFFFFFFu) != 0xFFFFFFu) {
          if (inkTop < 0) inkTop = y;
          inkBottom = y;
          break;
        }
      }
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  // Layouts are given at 96 DPI: so are the metrics.
  const int dpi = this->dpi();
  return {FromDpi(static_cast<int>(metrics.tmAscent), dpi),
          inkTop < 0 ? 0 : FromDpi(inkBottom - inkTop + 1, dpi)};
}

void Win32Static::command(WORD code) {
  if (code == STN_CLICKED) reportClick();
}

// ---- Win32Window ----

Win32Window::Win32Window(Win32ApplicationWindow* owner)
    : Win32Control<WindowCommon>(nullptr, nullptr, false), owner_(owner) {
  background_ = ColorButtonFace;
  // The window procedure learns of the handle at its first message.
  CreateWindowExW(0, WindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                  CW_USEDEFAULT, CW_USEDEFAULT, 375, 240, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (hwnd_ != nullptr) dpi_ = WindowDpi(hwnd_);
  if (owner_ != nullptr) owner_->add(this);
  setFrameStyle(frame_);
}

Win32Window::~Win32Window() {
  dropHandlers();
  for (Win32Node* child : children_) child->window_ = nullptr;
  if (owner_ != nullptr) owner_->remove(this);
  if (hwnd_ != nullptr) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (statusFont_ != nullptr) {
    // The bar, which goes with the window, must not keep a deleted font.
    if (status_ != nullptr && IsWindow(status_)) SendMessageW(status_, WM_SETFONT, 0, FALSE);
    DeleteObject(statusFont_);
  }
}

void Win32Window::adopt(Win32Node* child) {
  child->numberTab(created_++);
  children_.push_back(child);
}

void Win32Window::release(Win32Node* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  if (child->hwnd_ != nullptr && child->hwnd_ == savedFocus_) savedFocus_ = nullptr;
  if (child == defaultButton_) defaultButton_ = nullptr;
}

Win32Node* Win32Window::childOf(HWND hwnd) const {
  if (hwnd == nullptr) return nullptr;
  for (Win32Node* child : children_) {
    if (child->hwnd_ != nullptr && (child->hwnd_ == hwnd || IsChild(child->hwnd_, hwnd))) {
      return child;
    }
  }
  return nullptr;
}

void Win32Window::setGeometry(const Rect& rect) {
  layout_ = rect;
  placed_ = true;
  if (hwnd_ != nullptr) {
    const Rect r = ToDpi(rect, dpi_);
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Rect Win32Window::geometry() const {
  if (hwnd_ == nullptr) return {};
  RECT r;
  GetWindowRect(hwnd_, &r);
  return FromDpi(Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}, dpi_);
}

void Win32Window::rescale() {
  for (Win32Node* child : children_) child->rescale();
  applyStatusFont();
}

void Win32Window::dpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == dpi_) return;
  dpi_ = dpi;
  // The size limits are asked again at the new DPI while the window takes its new rectangle.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  rescale();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Window::setVisible(bool visible) {
  if (hwnd_ == nullptr) return;
  if (!visible) {
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  ShowWindow(hwnd_, pendingState_ == WindowState::Minimised   ? SW_SHOWMINIMIZED
                    : pendingState_ == WindowState::Maximised ? SW_SHOWMAXIMIZED
                                                              : SW_SHOW);
  if (hwnd_ != nullptr) activate();
}

void Win32Window::setBackground(Color color) { Win32Control<WindowCommon>::setBackground(color); }

void Win32Window::setTitle(std::string_view text) {
  if (hwnd_ != nullptr) SetWindowTextW(hwnd_, Cp1251ToWide(text).c_str());
}

std::string Win32Window::title() const { return WideToCp1251(TextOf(hwnd_)); }

void Win32Window::setIcon(std::string_view resource) {
  if (hwnd_ == nullptr) return;
  const std::wstring name = Cp1251ToWide(resource);
  // Shared icons belong to the system, which frees them with the program: the window may use
  // them for as long as it lives, and nothing is left to destroy after it.
  const auto big = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(),
                                                 IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  if (big == nullptr) return;
  const auto small = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (small != nullptr)
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Win32Window::setFrameStyle(const FrameStyle& style) {
  frame_ = style;
  setStyleBits(WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
               WS_CAPTION | WS_SYSMENU | (style.minimiseButton ? WS_MINIMIZEBOX : 0) |
                   (style.maximiseButton ? WS_MAXIMIZEBOX : 0) |
                   (style.sizable ? WS_THICKFRAME : 0));
  setStyleBits(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, 0, true);
}

void Win32Window::setState(WindowState state) {
  pendingState_ = state;
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, state == WindowState::Minimised   ? SW_MINIMIZE
                    : state == WindowState::Maximised ? SW_MAXIMIZE
                                                      : SW_RESTORE);
}

WindowState Win32Window::state() const {
  if (hwnd_ == nullptr) return WindowState::Normal;
  if (IsIconic(hwnd_)) return WindowState::Minimised;
  if (IsZoomed(hwnd_)) return WindowState::Maximised;
  return WindowState::Normal;
}

void Win32Window::setOpacity(int alpha) {
  if (hwnd_ == nullptr) return;
  alpha = std::clamp(alpha, 0, 255);
  setStyleBits(WS_EX_LAYERED, alpha < 255 ? WS_EX_LAYERED : 0, true);
  if (alpha < 255) SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void Win32Window::activate() {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return;
  BringWindowToTop(hwnd_);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

bool Win32Window::active() const { return hwnd_ != nullptr && GetActiveWindow() == hwnd_; }

Control* Win32Window::focusedControl() const {
  if (hwnd_ == nullptr) return nullptr;
  // Minimising takes the focus away before the window learns that it is no longer active: the
  // control it had is the one it gets back.
  Win32Node* node = childOf(active() && !IsIconic(hwnd_) ? GetFocus() : savedFocus_);
  return node != nullptr ? &node->control() : nullptr;
}

void Win32Window::childFocused(HWND hwnd) {
  if (hwnd_ != nullptr && !IsIconic(hwnd_)) savedFocus_ = hwnd;
}

void Win32Window::focusBack() {
  // The window gives the focus back where it was, or to its first tab stop.
  if (savedFocus_ != nullptr && IsWindow(savedFocus_) && childOf(savedFocus_) != nullptr) {
    SetFocus(savedFocus_);
  } else {
    focusFirstTabStop();
  }
}

void Win32Window::limits(MINMAXINFO& info) const {
  if (!hasSizeLimits()) return;
  const SizeLimits limits = sizeLimits();
  info.ptMaxPosition = {ToDpi(limits.maximisedPosition.x, dpi_),
                        ToDpi(limits.maximisedPosition.y, dpi_)};
  if (limits.min.width > 0) info.ptMinTrackSize.x = ToDpi(limits.min.width, dpi_);
  if (limits.min.height > 0) info.ptMinTrackSize.y = ToDpi(limits.min.height, dpi_);
  if (limits.max.width > 0) info.ptMaxTrackSize.x = ToDpi(limits.max.width, dpi_);
  if (limits.max.height > 0) info.ptMaxTrackSize.y = ToDpi(limits.max.height, dpi_);
}

void Win32Window::buildStatusBar() {
  if (hwnd_ == nullptr) return;
  if (status_ == nullptr) {
    status_ =
        CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | (statusGrip_ ? SBARS_SIZEGRIP : 0), 0,
                        0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (status_ != nullptr) SetWindowSubclass(status_, StatusProc, 1, 0);
    applyStatusFont();
  }
  const std::vector<StatusPanel>& panels = keptStatusPanels();
  if (panels.empty()) {
    int whole = -1;
    SendMessageW(status_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
    SendMessageW(status_, SB_SETTEXTW, 0,
                 reinterpret_cast<LPARAM>(Cp1251ToWide(keptStatusText()).c_str()));
  } else {
    std::vector<int> edges;
    for (const StatusPanel& panel : panels) edges.push_back(panel.rightEdge);
    SendMessageW(status_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < panels.size(); ++i) {
      SendMessageW(status_, SB_SETTEXTW, i,
                   reinterpret_cast<LPARAM>(Cp1251ToWide(panels[i].text).c_str()));
    }
  }
  SendMessageW(status_, WM_SIZE, 0, 0);
  ShowWindow(status_, statusVisible_ ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::applyStatusFont() {
  if (status_ == nullptr) return;
  const int system = SystemDpi();
  HFONT font = nullptr;
  if (dpi_ != system) {
    // The bar's own font follows the system's DPI; on a monitor of another it is scaled.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi_, system);
      font = CreateFontIndirectW(&metrics.lfStatusFont);
    }
  }
  if (font == nullptr && statusFont_ == nullptr) return;
  // No font gives the bar back its own.
  SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (statusFont_ != nullptr) DeleteObject(statusFont_);
  statusFont_ = font;
  SendMessageW(status_, WM_SIZE, 0, 0);
}

void Win32Window::setStatusText(std::string_view text) {
  keepStatusText(text);
  buildStatusBar();
}

void Win32Window::setStatusPanels(const std::vector<StatusPanel>& panels) {
  keepStatusPanels(panels);
  buildStatusBar();
}

void Win32Window::setStatusSizeGrip(bool on) {
  statusGrip_ = on;
  // The grip is chosen when the bar is made: a bar that exists is made again.
  if (status_ != nullptr) {
    DestroyWindow(status_);
    status_ = nullptr;
    if (statusFont_ != nullptr) DeleteObject(statusFont_);
    statusFont_ = nullptr;
    buildStatusBar();
  }
}

void Win32Window::setStatusVisible(bool on) {
  statusVisible_ = on;
  if (status_ != nullptr) ShowWindow(status_, on ? SW_SHOWNA : SW_HIDE);
}

bool Win32Window::saveImage(const std::string&) { return false; }

void Win32Window::focusFirstTabStop() {
  for (Win32Node* child : children_) {
    if (child->hwnd_ != nullptr && child->keptTabStop() && IsWindowEnabled(child->hwnd_) &&
        (GetWindowLongPtrW(child->hwnd_, GWL_STYLE) & WS_VISIBLE) != 0) {
      SetFocus(child->hwnd_);
      return;
    }
  }
  SetFocus(hwnd_);
}

void Win32Window::tab(bool forward) {
  std::vector<TabCandidate> candidates;
  const Win32Node* focused = childOf(GetFocus());
  int current = -1;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const Win32Node* child = children_[i];
    const HWND h = child->hwnd_;
    candidates.push_back(
        {child->keptTabNumber(), h != nullptr && child->keptTabStop() && IsWindowEnabled(h) &&
                                     (GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE) != 0});
    if (child == focused) current = static_cast<int>(i);
  }
  const int next = NextTabStop(candidates, current, forward);
  if (next >= 0) children_[static_cast<std::size_t>(next)]->tabbedInto();
}

LRESULT Win32Window::message(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      if (closeAllowed()) {
        ShowWindow(hwnd_, SW_HIDE);
        if (owner_ != nullptr) System().quit();
      }
      return 0;
    case WM_SHOWWINDOW:
      if (wParam) reportShown();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (childOf(focus) != nullptr && !IsIconic(hwnd_)) savedFocus_ = focus;
        reportActivation(false);
      } else if (!IsIconic(hwnd_)) {
        focusBack();
        reportActivation(true);
      }
      // A window activated while minimised (from its taskbar entry) is restored next; no
      // control can take the focus before that, so the activation is reported then.
      return 0;
    case WM_SETFOCUS:
      if (savedFocus_ != nullptr && IsWindow(savedFocus_) && childOf(savedFocus_) != nullptr) {
        SetFocus(savedFocus_);
      }
      return 0;
    case WM_MOVE:
      reportMoved();
      break;
    case WM_GETMINMAXINFO:
      limits(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_DPICHANGED:
      dpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SIZE:
      if (status_ != nullptr) SendMessageW(status_, WM_SIZE, 0, 0);
      if (wParam == SIZE_MINIMIZED) {
        // A minimised window takes no keys, though Windows may leave it active when no other
        // window takes over: for the program it is no longer the active one.
        if (!minimised_) {
          minimised_ = true;
          reportActivation(false);
        }
      } else if (minimised_) {
        minimised_ = false;
        if (active()) {
          focusBack();
          reportActivation(true);
        }
      }
      if (wParam != SIZE_MINIMIZED) reportResized();  // last: the handler may end the window
      break;
    case WM_COMMAND:
      if (Win32Node* child = childOf(reinterpret_cast<HWND>(lParam)))
        child->command(HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (Win32Node* child = childOf(header.hwndFrom)) return child->notify(header);
      break;
    }
    case MsgListChoice:
      if (auto* list = dynamic_cast<Win32ComboBox*>(childOf(reinterpret_cast<HWND>(lParam)))) {
        list->choiceSettled();
      }
      return 0;
    case WM_CONTEXTMENU:
      // From a right click (at its point) or from the keyboard (-1: at the focus). An edit box
      // answers with its own menu and never passes the message on.
      if (!menu_.empty()) {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (lParam == -1) {
          RECT r;
          const HWND focus = GetFocus();
          GetWindowRect(focus != nullptr && IsChild(hwnd_, focus) ? focus : hwnd_, &r);
          at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        openMenu(at);
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      if (Win32Node* child = childOf(reinterpret_cast<HWND>(lParam))) {
        return child->colorMessage(reinterpret_cast<HDC>(wParam));
      }
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd_, &r);
      const HBRUSH brush = CreateSolidBrush(ResolveColor(background_));
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace rcf::platform::win32
