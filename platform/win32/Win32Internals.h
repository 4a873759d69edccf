// Inside of the Win32 window system, shared by its source files only: the handles that stand for
// windows and controls, the window procedures' boundary, and the Windows-1251 edge.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ControlCommon.h"
#include "platform/Picture.h"
#include "platform/WindowCommon.h"
#include "platform/WindowSystem.h"
#include "platform/win32/Wide.h"

namespace rcf::platform::win32 {

class Win32System;
class Win32Window;

// Private messages of the top-level window.
inline constexpr UINT MsgListChoice = WM_APP + 1;  // wParam: the list's node; see Win32ComboBox
// Posted to the message window by the scripted user behind its action's messages.
inline constexpr UINT MsgScriptYield = WM_APP + 2;

// The one system of the process; window procedures find it here.
Win32System& System();

// Runs a piece of a window procedure. A failure must not unwind through Windows' frames: it is
// kept, the running loop is told to end, and the fallback is answered.
template <class F>
LRESULT Guarded(F&& body, LRESULT fallback = 0) noexcept;

// The answer to WM_GETOBJECT for a control named `name` (Windows-1251); 0 when the system's
// own object should answer (no name, or not the control's client object).
LRESULT AnswerAccessibleName(HWND hwnd, WPARAM wParam, LPARAM lParam, const std::string& name);

// Win32Tools.cpp: the picture scaled to fit `area` of `target` and centred, as a canvas at `dpi`
// shows it.
void PaintPicture(HDC target, const RECT& area, const Picture& picture, int dpi);

COLORREF ResolveColor(Color color);

// Layouts and font heights are given in pixels at 96 per inch; each window shows them at the DPI
// of its monitor. Edges are scaled, not sizes, so that rectangles that do not overlap at 96 DPI
// do not overlap at any other.
inline constexpr int BaseDpi = 96;
inline int ToDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, BaseDpi); }
inline int FromDpi(int pixels, int dpi) { return MulDiv(pixels, BaseDpi, dpi); }
// Rounded up: a text measured on the screen fits a box made from the answer.
inline int FromDpiUp(int pixels, int dpi) { return (pixels * BaseDpi + dpi - 1) / dpi; }
Rect ToDpi(const Rect& rect, int dpi);
Rect FromDpi(const Rect& rect, int dpi);
// The DPI of the primary monitor, and of the monitor a window is on.
int SystemDpi();
int WindowDpi(HWND hwnd);

// What every handle has: the window it drives, which Windows may destroy first.
class Win32Node : public ControlState {
 public:
  Win32Node(Win32Window* window, HWND hwnd, bool tabStop);
  ~Win32Node() override;

  // The handle's window; null once Windows has destroyed it.
  HWND hwnd() const { return hwnd_; }
  // A notification of the control (WM_COMMAND's code) reaching its window.
  virtual void command(WORD /*code*/) {}
  // A common control's notification (WM_NOTIFY) reaching its window; its answer is the window's.
  virtual LRESULT notify(const NMHDR& /*header*/) { return 0; }
  // The window procedure of the control, in front of the class's own.
  virtual LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Gives the focus as Tab does.
  virtual void tabbedInto();

  // The DPI the control is shown at: its window's.
  virtual int dpi() const;
  // Places the control at a rectangle given at 96 DPI, and reads it back so.
  void place(const Rect& rect);
  Rect placed() const;
  // The window has moved to a monitor of another DPI: places the control and makes its font
  // again.
  virtual void rescale();

  // Windows destroyed the window: reported once through the destroyed handler.
  void gone();
  // The tooltip over the control; an empty text removes it.
  void showToolTip(std::string_view text);
  void destroyWindow();
  LRESULT colorMessage(HDC dc);

 protected:
  void showSunkenEdge(bool on) override;
  void showTabStop(bool on) override;
  void applyFont();
  // Moves the window to a rectangle at the shown DPI.
  virtual void movePhysical(const Rect& rect);
  void setStyleBits(LONG_PTR clear, LONG_PTR set, bool extended = false);
  // The control's windows that take keys: itself and, for a list with a field, the field.
  void subclass(HWND hwnd);
  std::vector<HWND> subclassed_;

  Win32Window* window_;  // null for a top-level window, and once the window is gone
  HWND hwnd_;
  Color background_ = ColorWindow;
  Font font_;
  bool hasFont_ = false;
  HFONT hfont_ = nullptr;
  HBRUSH brush_ = nullptr;
  HWND toolTip_ = nullptr;  // a tooltip window of its own, made by the first tip
  Rect layout_;             // as last placed, at 96 DPI
  bool placed_ = false;

 private:
  // The window numbers its children, reads their tab stops and cuts them loose when it goes.
  friend class Win32Window;
};

// The window's part of the Control interface; the state all backends keep is in ControlCommon.
template <class Interface>
class Win32Control : public ControlCommon<Interface, Win32Node> {
 public:
  using ControlCommon<Interface, Win32Node>::ControlCommon;
  bool exists() const override { return this->hwnd_ != nullptr; }
  void destroy() override { this->destroyWindow(); }
  void setGeometry(const Rect& rect) override { this->place(rect); }
  Rect geometry() const override { return this->placed(); }
  void setVisible(bool visible) override {
    if (this->hwnd_) ShowWindow(this->hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  }
  bool visible() const override {
    return this->hwnd_ && (GetWindowLongPtrW(this->hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  }
  void setEnabled(bool enabled) override {
    if (this->hwnd_) EnableWindow(this->hwnd_, enabled);
  }
  bool enabled() const override { return this->hwnd_ && IsWindowEnabled(this->hwnd_); }
  void setBackground(Color color) override {
    this->background_ = color;
    if (this->brush_) DeleteObject(this->brush_);
    this->brush_ = nullptr;
    if (this->hwnd_) InvalidateRect(this->hwnd_, nullptr, TRUE);
  }
  void setFont(const Font& font) override {
    this->font_ = font;
    this->hasFont_ = true;
    this->applyFont();
  }
  void setToolTip(std::string_view text) override { this->showToolTip(text); }
  void setFocus() override;
  bool hasFocus() const override;
};

class Win32Edit final : public Win32Control<EditCommon> {
 public:
  explicit Win32Edit(Win32Window& window);
  std::string text() const override;
  void setText(std::string_view text) override;
  int selectionStart() const override;
  int selectionEnd() const override;
  void setSelection(int start, int end) override;
  void setAlignment(TextAlign align) override;
  void setReadOnly(bool on) override;
  void setPassword(bool on) override;
  void setMaxLength(int length) override;
  int maxLength() const override { return maxLength_; }
  void command(WORD code) override;
  void tabbedInto() override;
  LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Both states of an edit control have a border: sunken, or a plain line.
  void showSunkenEdge(bool on) override;

 private:
  // Gone with the box: a report may destroy it while the control is still handling the key.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  int handlingKey_ = 0;     // the control is handling the user's key or clipboard action
  bool replacing_ = false;  // ... which replaces a selection
  std::optional<std::pair<int, int>> selectionSet_;  // set by the program meanwhile
  int maxLength_ = MaxEditLength;
  bool quiet_ = false;     // the program is setting the text: its own report follows
  std::wstring reported_;  // the text of the last report
};

class Win32ComboBox final : public Win32Control<ComboBoxCommon> {
 public:
  Win32ComboBox(Win32Window& window, bool editable);
  void clearItems() override;
  void addItem(std::string_view text) override;
  int itemCount() const override;
  std::string itemText(int index) const override;
  std::int32_t itemData(int index) const override;
  void setItemData(int index, std::int32_t value) override;
  int currentIndex() const override;
  void setCurrentIndex(int index) override;
  std::string editText() const override;
  void setEditText(std::string_view text) override;
  void setSorted(bool on) override { sorted_ = on; }
  void setVisibleItems(int count) override;
  void command(WORD code) override;
  void tabbedInto() override;
  LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The field's text, when it names an item other than the current one, chooses that item.
  void finishEditing();
  // The posted report of a choice: handled once the list has finished the change.
  void choiceSettled();
  HWND field() const;

 protected:
  void movePhysical(const Rect& rect) override;

 private:
  void postChoiceCheck();
  // The field lost the focus: its text chooses an item or gives way to the selected one's.
  void fieldLeft();
  // A turn of the wheel (in WHEEL_DELTA parts) over the focused list.
  void wheel(int delta);
  int wheelRest_ = 0;
  bool editable_;
  bool sorted_ = false;
  int visibleItems_ = 8;
  int known_ = -1;  // the index the program last set or was told of
  bool checkPosted_ = false;
};

class Win32Static final : public Win32Control<StaticCommon> {
 public:
  explicit Win32Static(Win32Window& window);
  void setText(std::string_view text) override;
  std::string text() const override;
  void setAlignment(TextAlign align) override;
  void setWordWrap(bool on) override;
  Size measureText(std::string_view text) const override;
  TextMetrics textMetrics() const override;
  void command(WORD code) override;
  void setGeometry(const Rect& rect) override;
  void rescale() override;

 private:
  // Whether a rectangle is the text's extent and one pixel, as an auto-sized label takes.
  bool fitsText(const Rect& rect) const;
  bool fitted_ = false;
  void applyStyle();
  TextAlign align_ = TextAlign::Left;
  bool wordWrap_ = false;
};

class Win32ApplicationWindow;

class Win32Window final : public Win32Control<WindowCommon> {
 public:
  explicit Win32Window(Win32ApplicationWindow* owner);
  ~Win32Window() override;

  void setGeometry(const Rect& rect) override;
  Rect geometry() const override;
  void setVisible(bool visible) override;
  void setBackground(Color color) override;
  void setTitle(std::string_view text) override;
  std::string title() const override;
  void setIcon(std::string_view resource) override;
  void setFrameStyle(const FrameStyle& style) override;
  FrameStyle frameStyle() const override { return frame_; }
  void setState(WindowState state) override;
  WindowState state() const override;
  void setOpacity(int alpha) override;
  void activate() override;
  bool active() const override;
  Control* focusedControl() const override;
  void setTabNavigation(bool on) override { tabNavigation_ = on; }
  int dpi() const override { return dpi_; }
  void rescale() override;
  void setStatusText(std::string_view text) override;
  void setStatusPanels(const std::vector<StatusPanel>& panels) override;
  void setStatusSizeGrip(bool on) override;
  void setStatusVisible(bool on) override;
  bool saveImage(const std::string& path) override;
  bool setContextMenu(std::vector<MenuCommand> commands) override;

  // A key pressed (down) or released in the window, before the control with the focus sees it;
  // true when it was a shortcut or opened the context menu, and is taken.
  bool windowKey(HWND focus, UINT key, bool down);
  // Shows the context menu at a point of the screen; the chosen command runs once it has closed.
  void openMenu(POINT at);
  // The push button Enter presses in this window, if any (see Win32Tools.cpp).
  void setDefaultButton(Win32Node* button, bool on);
  // Enter outside a button and an open list: presses the default button if it can be pressed.
  bool pressDefault(HWND focus);

  void adopt(Win32Node* child);
  void release(Win32Node* child);
  Win32Node* childOf(HWND hwnd) const;
  // Tab or Shift+Tab pressed in a control.
  void tab(bool forward);
  // A control (or a list's field) took the focus.
  void childFocused(HWND hwnd);
  bool tabNavigation() const { return tabNavigation_; }
  // The user's size limits as the system's sizing loop applies them.
  void limits(MINMAXINFO& info) const;
  LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window procedure's first message hands over the new window.
  void attach(HWND hwnd) { hwnd_ = hwnd; }
  // The owner is being destroyed and takes this window with it.
  void ownerGone() { owner_ = nullptr; }

 private:
  Win32ApplicationWindow* owner_;
  void buildStatusBar();
  // Activated: the focus goes back to the control that had it last.
  void focusBack();
  // The bar's font at the window's DPI; the bar's own where that is the system's.
  void applyStatusFont();
  // WM_DPICHANGED: the new DPI and the rectangle Windows suggests at it.
  void dpiChanged(int dpi, const RECT& suggested);
  void focusFirstTabStop();

  std::vector<Win32Node*> children_;
  int created_ = 0;
  FrameStyle frame_;
  WindowState pendingState_ = WindowState::Normal;
  bool tabNavigation_ = false;
  HWND status_ = nullptr;
  bool statusGrip_ = true;
  bool statusVisible_ = true;
  HWND savedFocus_ = nullptr;  // the control that had the focus last
  bool minimised_ = false;
  int dpi_ = SystemDpi();
  HFONT statusFont_ = nullptr;
  std::vector<MenuCommand> menu_;
  Win32Node* defaultButton_ = nullptr;
};

// The main window carries the taskbar entry, so title and icon are only kept here.
class Win32ApplicationWindow final : public ApplicationWindowCommon<Win32Window> {};

class Win32System final : public WindowSystem {
 public:
  Win32System();
  ~Win32System() override;

  Size screenSize() override;
  Rect workArea(const Window* beside) override;
  int logicalDpiY() override;
  void showMessageBox(const MessageBoxRequest& request) override;
  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
  std::unique_ptr<ApplicationWindow> createApplicationWindow() override;
  std::unique_ptr<Window> createWindow(ApplicationWindow* owner) override;
  std::unique_ptr<EditControl> createEdit(Window& parent) override;
  std::unique_ptr<ComboBoxControl> createComboBox(Window& parent, bool editable) override;
  std::unique_ptr<StaticControl> createStatic(Window& parent) override;
  bool setClipboardText(std::string_view utf8) override;
  std::string clipboardText() override;
  std::unique_ptr<CanvasControl> createCanvas(Window& parent) override;
  std::unique_ptr<ButtonControl> createButton(Window& parent) override;
  // Win32Table.cpp.
  std::unique_ptr<TableControl> createTable(Window& parent) override;
  std::string askSavePath(const SaveFileRequest& request) override;
  void runEventLoop() override;
  void quit() override;

  // A window procedure failed: keep the first failure and end the running loop.
  void fail(std::exception_ptr failure);
  // Throws the kept failure, if any, once.
  void rethrowFailure();
  bool failed() const { return failure_ != nullptr; }
  // Takes one message off the queue and handles it; false when none was waiting.
  bool pumpOne();
  // Handles a message taken off the queue: a window's shortcuts first, then as usual.
  void dispatch(const MSG& msg);
  // Our top-level window behind a handle; null for any other (a message box, a menu).
  Win32Window* windowOf(HWND hwnd) const;

  HWND messageWindow() const { return messages_; }
  // Timers tick through the message window; a timer is known by its id there.
  struct TimerState {
    std::function<void()> onTick;
  };
  UINT_PTR addTimer(std::shared_ptr<TimerState> state);
  void removeTimer(UINT_PTR id);
  void tick(UINT_PTR id);

  // For the scripted user: message boxes are then dismissed by the script, never by a person.
  void scriptMessageBoxes(std::function<void(const MessageBoxRequest&)> hook) {
    scripted_ = true;
    whileBoxOpen_ = std::move(hook);
  }
  void scriptedBoxTick();
  // For the scripted user: save dialogs are answered by the script (a path, or empty to cancel).
  void scriptSaveDialogs(std::function<std::string(const SaveFileRequest&)> answer) {
    answerSave_ = std::move(answer);
  }
  void scriptedSaveTick();
  // The scripted user's marker has come through a nested loop (a menu's or a box's): the
  // handler runs now, or once the message box that is open has closed.
  void setYieldHandler(std::function<void()> handler) { yield_ = std::move(handler); }
  void yieldReached();
  bool boxOpen() const { return boxDepth_ > 0; }

 private:
  HWND messages_ = nullptr;
  std::exception_ptr failure_;
  bool quitRequested_ = false;
  struct TimerSlot {
    UINT_PTR id;
    std::shared_ptr<TimerState> state;
  };
  std::vector<TimerSlot> timers_;
  UINT_PTR nextTimer_ = 100;
  bool scripted_ = false;
  std::function<void(const MessageBoxRequest&)> whileBoxOpen_;
  bool boxPending_ = false;
  const MessageBoxRequest* boxShown_ = nullptr;
  ATOM windowClass_ = 0;
  std::function<void()> yield_;
  int boxDepth_ = 0;
  bool yieldOwed_ = false;
  std::function<std::string(const SaveFileRequest&)> answerSave_;
  const SaveFileRequest* saveShown_ = nullptr;  // while a scripted save dialog is awaited
};

// A visible window of this thread whose class is className (a system class such as "#32770", a
// dialog), if any.
HWND ThreadWindowOfClass(std::wstring_view className);
// The box Windows is showing for this thread, if any.
HWND OpenMessageBox();

template <class F>
LRESULT Guarded(F&& body, LRESULT fallback) noexcept {
  try {
    return body();
  } catch (...) {
    System().fail(std::current_exception());
    return fallback;
  }
}

template <class Interface>
void Win32Control<Interface>::setFocus() {
  if (this->hwnd_) SetFocus(this->hwnd_);
}

template <class Interface>
bool Win32Control<Interface>::hasFocus() const {
  const HWND own = this->hwnd_;
  if (!own) return false;
  const HWND focus = GetFocus();
  return focus != nullptr && (focus == own || IsChild(own, focus));
}

}  // namespace rcf::platform::win32
