// The window layer: what the elements need of a window system, as abstract classes, plus the
// current implementation of the session in force. Texts cross this interface as Windows-1251
// bytes; sizes and positions are pixels, which a backend that scales its windows with the
// display's DPI takes as pixels at 96 per inch (as it does font heights and text extents).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rcf::platform {

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline bool operator==(const Size& a, const Size& b) {
  return a.width == b.width && a.height == b.height;
}
inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// 0x00BBGGRR, or SystemColorBit plus a system colour index (5 window, 15 button face, ...).
using Color = std::uint32_t;
inline constexpr Color SystemColorBit = 0xFF000000u;
inline constexpr Color ColorWindow = SystemColorBit | 5;
inline constexpr Color ColorButtonFace = SystemColorBit | 15;

struct Font {
  std::string face;        // Windows-1251; empty: the toolkit's default face
  int height = 0;          // < 0: character height in pixels; > 0: cell height; 0: default
  std::uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  Color color = 0;         // text colour
};

enum class TextAlign { Left, Right, Center };

class Window;

// A key chord of a window command: a function key (F1..F12 as 1..12) or a letter 'A'..'Z', with
// the modifier bits of UserInput.h (1 Shift, 2 Ctrl, 4 Alt), or Escape. None: no shortcut.
struct Shortcut {
  int function = 0;
  char letter = 0;
  unsigned modifiers = 0;
  bool escape = false;  // Escape instead of a function key or letter (an open list takes it first)
};

// An item of a window's context menu. Its shortcut works from anywhere in the window, whether
// the menu is open or not; the command runs once the menu has closed.
struct MenuCommand {
  std::string text;  // Windows-1251
  Shortcut shortcut;
  std::function<void()> run;
};

// A child control or a top-level window. Every control starts hidden. Once destroyed (by destroy(),
// with its window, or with the application window) it reports that once through the destroyed
// handler; from then on calls do nothing and queries answer empty values.
class Control {
 public:
  virtual ~Control() = default;  // destroys the toolkit control if it still exists, silently

  virtual bool exists() const = 0;
  virtual void destroy() = 0;
  virtual void setOnDestroyed(std::function<void()> handler) = 0;

  // Outer rectangle: a child's in its window's client area, a window's on the screen.
  virtual void setGeometry(const Rect& rect) = 0;
  virtual Rect geometry() const = 0;
  // The control's own flag; a child is seen when it and its window are visible.
  virtual void setVisible(bool visible) = 0;
  virtual bool visible() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual void setBackground(Color color) = 0;
  virtual void setFont(const Font& font) = 0;
  // The sunken three-dimensional edge (an edit box's border); off means no edge at all.
  virtual void setSunkenEdge(bool on) = 0;
  virtual bool sunkenEdge() const = 0;
  virtual void setToolTip(std::string_view text) = 0;
  // The name screen readers announce; empty leaves the toolkit's own (a static text's text).
  virtual void setAccessibleName(std::string_view name) = 0;
  virtual std::string accessibleName() const = 0;

  // Tab navigation visits the enabled, visible tab stops in the order of their tab numbers; a
  // control's number is its creation index in its window until set otherwise.
  virtual void setTabStop(bool on) = 0;
  virtual bool tabStop() const = 0;
  virtual void setTabNumber(int number) = 0;
  virtual int tabNumber() const = 0;

  // Makes this control its window's focus; it has the keyboard focus while the window is active.
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
};

// A single-line edit control. Every change of its text, the program's own included, is reported
// once, through the change handler, before the call that made it returns.
class EditControl : public Control {
 public:
  virtual std::string text() const = 0;
  // Whether the text is s. A control that keeps its text as Windows-1251 bytes answers without
  // making a copy.
  virtual bool textIs(std::string_view s) const { return text() == s; }
  // Reports one change even when the text stays the same; the caret goes to the end of the text.
  virtual void setText(std::string_view text) = 0;
  // The selection in characters; both equal the caret position when nothing is selected.
  virtual int selectionStart() const = 0;
  virtual int selectionEnd() const = 0;
  // Selects [start, end) with the caret at end; start == end only places the caret.
  virtual void setSelection(int start, int end) = 0;
  virtual void setAlignment(TextAlign align) = 0;
  virtual void setReadOnly(bool on) = 0;
  virtual void setPassword(bool on) = 0;
  // Most characters the user can enter; 0 = the control's own maximum (MaxEditLength).
  virtual void setMaxLength(int length) = 0;
  virtual int maxLength() const = 0;
  virtual void setOnChange(std::function<void()> handler) = 0;
};

inline constexpr int MaxEditLength = 32767;

// A drop-down list, with or without a text field. The program changes items and the selection
// silently; only the user's choice of another item is reported, once, after the control has
// completed it (the field already shows the item), as an event of its own from the event loop.
// Taking the item that is already selected reports nothing. The mouse wheel acts only on a list
// that has the focus. When an editable list loses the focus, a field text that names an item
// chooses it; any other text gives way, silently, to the selected item's text.
class ComboBoxControl : public Control {
 public:
  // Removes every item and empties the field.
  virtual void clearItems() = 0;
  // Appends (or, sorted, inserts in order); never changes the selection.
  virtual void addItem(std::string_view text) = 0;
  virtual int itemCount() const = 0;
  virtual std::string itemText(int index) const = 0;
  // An item's data value: 0 until set; -1 for an index that names no item.
  virtual std::int32_t itemData(int index) const = 0;
  virtual void setItemData(int index, std::int32_t value) = 0;
  // -1 when no item is selected.
  virtual int currentIndex() const = 0;
  // An index outside the items selects none (and empties the field).
  virtual void setCurrentIndex(int index) = 0;
  virtual std::string editText() const = 0;
  virtual void setEditText(std::string_view text) = 0;
  virtual void setSorted(bool on) = 0;
  virtual void setVisibleItems(int count) = 0;
  virtual void setOnUserChoice(std::function<void()> handler) = 0;
  // Every change of the text field (editable lists only), reported like an edit control's.
  virtual void setOnEditChange(std::function<void()> handler) = 0;
};

// Where a line of text in a font puts its baseline (pixels below the line's top) and how tall
// its digits are (their ink, in pixels).
struct TextMetrics {
  int ascent = 0;
  int digitHeight = 0;
};

// A static text. Ampersands show as they are; without word wrap the text stays on one line. Its
// lines start at the top of the control.
class StaticControl : public Control {
 public:
  virtual void setText(std::string_view text) = 0;
  virtual std::string text() const = 0;
  virtual void setAlignment(TextAlign align) = 0;
  virtual void setWordWrap(bool on) = 0;
  // The extent of one line of text in the control's font.
  virtual Size measureText(std::string_view text) const = 0;
  // The metrics of the control's font.
  virtual TextMetrics textMetrics() const = 0;
  virtual void setOnClick(std::function<void()> handler) = 0;
};

// A push button. Enter or Space while it has the focus, or a click, presses it.
class ButtonControl : public Control {
 public:
  virtual void setText(std::string_view text) = 0;  // Windows-1251
  virtual std::string text() const = 0;
  // The button Enter presses anywhere in its window (outside multi-line edits).
  virtual void setDefault(bool on) = 0;
  virtual void setOnClick(std::function<void()> handler) = 0;
};

// A column of a table: its header text and how its cells and header are aligned.
struct TableColumn {
  std::string header;  // Windows-1251
  TextAlign align = TextAlign::Left;
};

// A table of text rows under column headers, read by screen readers as a table with headers. One
// row is selected, or none. The program's changes are silent. The user moves the selection with
// the arrows, Home, End, Page Up, Page Down or a click; each move is reported once, after the
// table shows it. Enter or a double-click activates the selected row; Ctrl+C copies it to the
// clipboard, its cells joined by tabs. Each column is as wide as its widest text (its header's
// included) in the control's font, plus a margin.
class TableControl : public Control {
 public:
  // New columns remove every row.
  virtual void setColumns(const std::vector<TableColumn>& columns) = 0;
  virtual int columnCount() const = 0;
  virtual std::string headerText(int column) const = 0;
  // New rows, each with a cell per column (missing cells are empty); nothing is selected after.
  virtual void setRows(const std::vector<std::vector<std::string>>& rows) = 0;
  virtual int rowCount() const = 0;
  // Empty outside the table.
  virtual std::string cellText(int row, int column) const = 0;
  // -1 when no row is selected; an index outside the rows selects none.
  virtual int currentRow() const = 0;
  virtual void setCurrentRow(int row) = 0;
  // The column's width in pixels, as fitted to its texts; 0 outside the table.
  virtual int columnWidth(int column) const = 0;
  virtual void setOnSelectionChange(std::function<void()> handler) = 0;
  virtual void setOnActivate(std::function<void()> handler) = 0;
};

// What a save dialog offers: a title and file types, each a name ("SVG") and its extension
// ("svg", without the dot); the first type is the one chosen at the start.
struct SaveFileRequest {
  const Window* owner = nullptr;
  std::string title;          // Windows-1251
  std::string suggestedName;  // without a folder; UTF-8
  std::vector<std::pair<std::string, std::string>> types;
};

enum class WindowState { Normal, Minimised, Maximised };

struct FrameStyle {
  bool minimiseButton = true;
  bool maximiseButton = true;
  bool sizable = true;  // false: the user cannot drag the border
};

// The size limits a window asks for before it is sized; zero fields keep the system's value.
struct SizeLimits {
  Size min;
  Size max;
  Point maximisedPosition;
};

struct StatusPanel {
  std::string text;   // Windows-1251; leading tabs align as in setStatusText
  int rightEdge = 0;  // pixels from the bar's left; -1: to the end of the bar
};

// A top-level window with a client area for child controls and an optional status bar.
class Window : public Control {
 public:
  virtual void setTitle(std::string_view text) = 0;
  virtual std::string title() const = 0;
  // A named image of the program's resources ("ICON0"); an unknown name leaves the default.
  virtual void setIcon(std::string_view resource) = 0;
  virtual void setFrameStyle(const FrameStyle& style) = 0;
  virtual FrameStyle frameStyle() const = 0;
  virtual void setState(WindowState state) = 0;
  virtual WindowState state() const = 0;
  virtual void setOpacity(int alpha) = 0;  // 0..255; 255 opaque
  // Brings the window to the front and activates it.
  virtual void activate() = 0;
  virtual bool active() const = 0;
  // The control that has the focus while the window is active; null when none.
  virtual Control* focusedControl() const = 0;
  // Tab and Shift+Tab (without Ctrl or Alt) move the focus between the window's tab stops,
  // wrapping around; while off, Tab does nothing. Tab never reaches a control as a character.
  virtual void setTabNavigation(bool on) = 0;
  // Asked whenever the window needs its size limits; an empty handler removes the limits.
  virtual void setSizeLimitQuery(std::function<void(SizeLimits&)> query) = 0;

  // The status bar along the bottom edge, made by the first text. A text that starts with one tab
  // is centred, with two right-aligned.
  virtual void setStatusText(std::string_view text) = 0;
  virtual void setStatusPanels(const std::vector<StatusPanel>& panels) = 0;
  virtual void setStatusSizeGrip(bool on) = 0;
  virtual void setStatusVisible(bool on) = 0;
  // The texts as last set.
  virtual std::string statusText() const = 0;
  virtual std::vector<StatusPanel> statusPanels() const = 0;

  // The user asks to close the window; false from the handler keeps it open. A close that goes
  // ahead hides the window; when the application window owns it, the event loop is told to quit.
  virtual void setOnCloseRequest(std::function<bool()> handler) = 0;
  // Each time the window becomes visible.
  virtual void setOnShown(std::function<void()> handler) = 0;
  virtual void setOnActivation(std::function<void(bool active)> handler) = 0;
  virtual void setOnMoved(std::function<void()> handler) = 0;
  // Each time the window's size changes, by the user or the program, once it has its new size.
  virtual void setOnResized(std::function<void()> handler) = 0;

  // Writes what the window's client area shows to a PNG file; false where nothing is drawn.
  virtual bool saveImage(const std::string& path) = 0;

  // The window's context menu: opened by a right click anywhere outside its edit controls (which
  // keep their own edit menu), and by the Menu key or Shift+F10 while the focus is not in an edit
  // control; Escape closes it. An empty list removes it. A backend without menus (answers false)
  // neither shows it nor runs its shortcuts.
  virtual bool setContextMenu(std::vector<MenuCommand> commands) {
    (void)commands;
    return false;
  }
};

// The application window: never shown itself, it carries the program's one taskbar entry, owns
// the top-level windows made with it, and destroys them (with their controls) when destroyed.
class ApplicationWindow {
 public:
  virtual ~ApplicationWindow() = default;
  virtual void setTitle(std::string_view text) = 0;
  virtual void setIcon(std::string_view resource) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool visible() const = 0;
};

class CanvasControl;

enum class MessageIcon { None, Error, Information };

struct MessageBoxRequest {
  const Window* owner = nullptr;  // null: no owner
  std::string caption;            // Windows-1251; empty: the platform's default title
  std::string text;               // Windows-1251
  MessageIcon icon = MessageIcon::None;
};

// A periodic timer. Ticks reach the handler on the user-interface thread, from the event loop
// (a modal message box runs one too), the first one period after the start at the earliest. A
// tick that comes while the handler runs a nested loop reaches it inside that loop.
class Timer {
 public:
  virtual ~Timer() = default;
  // Sets the period; a running timer restarts with it, a stopped one stays stopped.
  virtual void setInterval(int milliseconds) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual int interval() const = 0;
};

class WindowSystem {
 public:
  // A system that is the current one in the state in force stops being it.
  virtual ~WindowSystem();

  // Screen metrics: the primary screen's full size and its logical pixels per inch (vertical),
  // both in the pixels of this interface (96 per inch where the backend scales).
  virtual Size screenSize() = 0;
  virtual int logicalDpiY() = 0;
  // The part of a monitor that windows may cover (without the task bar): the monitor that shows
  // `beside`, or the primary one for null; in the pixels of this interface. Without a better
  // answer, the whole primary screen.
  virtual Rect workArea(const Window* beside);

  // A modal box with an OK button; returns when the user dismisses it. While it is open the
  // event loop keeps running (timer ticks arrive).
  virtual void showMessageBox(const MessageBoxRequest& request) = 0;

  // A new timer, stopped, period 1000 ms. The handler must outlive the timer.
  virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;

  // Windows and controls, all created hidden. A control belongs to its window: it must not
  // outlive the window's handle, and dies with the window.
  virtual std::unique_ptr<ApplicationWindow> createApplicationWindow() = 0;
  // owner may be null: a window of its own, whose close ends nothing.
  virtual std::unique_ptr<Window> createWindow(ApplicationWindow* owner) = 0;
  virtual std::unique_ptr<EditControl> createEdit(Window& parent) = 0;
  virtual std::unique_ptr<ComboBoxControl> createComboBox(Window& parent, bool editable) = 0;
  virtual std::unique_ptr<StaticControl> createStatic(Window& parent) = 0;

  // The system clipboard as plain text. UTF-8, not Windows-1251: what is copied holds characters
  // the window's own texts never need (the Greek tau). False where the backend has none.
  virtual bool setClipboardText(std::string_view utf8) {
    (void)utf8;
    return false;
  }
  virtual std::string clipboardText() { return {}; }

  // A control that draws a picture (Picture.h); null where the backend cannot draw.
  virtual std::unique_ptr<CanvasControl> createCanvas(Window& parent);
  // A push button; null where the backend has none.
  virtual std::unique_ptr<ButtonControl> createButton(Window& parent);
  // A table; null where the backend has none.
  virtual std::unique_ptr<TableControl> createTable(Window& parent);
  // Asks the user where to save a file (modal); the chosen path in UTF-8 with the extension of the
  // chosen type, or empty when the user cancels or the backend cannot ask.
  virtual std::string askSavePath(const SaveFileRequest& request);

  // Runs the event loop until quit() is called.
  virtual void runEventLoop() = 0;
  virtual void quit() = 0;
};

// The window layer's part of a session: the current window system and the window that owns the
// debug box (DebugBox.h).
struct PlatformState {
  WindowSystem* windows = nullptr;
  const Window* debugBoxOwner = nullptr;
};

// Puts a window layer state in force for its lifetime and then restores the one that was. Scopes
// nest; without any, a process-wide empty state is in force.
class PlatformScope {
 public:
  explicit PlatformScope(PlatformState& state);
  ~PlatformScope();
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;

  static PlatformState& InForce();

 private:
  PlatformState* previous_;
};

// The window system of the state in force. Set by the program (or a test) before anything asks.
WindowSystem& Current();
void SetCurrent(WindowSystem* system);
bool HasCurrent();

// Tab navigation shared by the backends: for controls listed in creation order, the index of the
// control that Tab (forward) or Shift+Tab moves to from `current` (-1: none has the focus), or -1
// when no control qualifies.
struct TabCandidate {
  int tabNumber = 0;
  bool eligible = false;  // a tab stop, enabled and visible
};
int NextTabStop(const std::vector<TabCandidate>& controls, int current, bool forward);

}  // namespace rcf::platform
