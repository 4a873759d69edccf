// In-memory windows and controls of the headless window system. They keep the state a real
// control keeps (text, caret, selection, items, focus, visibility) and report exactly what the
// real ones report; the scripting calls stand for the user.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ControlCommon.h"
#include "platform/Picture.h"
#include "platform/UserInput.h"
#include "platform/WindowCommon.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace rcf::platform {

// The text of a one-line field with its caret and selection, and the edits a user makes. Every
// edit answers whether the text changed.
struct LineBuffer {
  std::string text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end, where the caret is
  int maxLength = MaxEditLength;

  int selectionStart() const { return anchor < caret ? anchor : caret; }
  int selectionEnd() const { return anchor < caret ? caret : anchor; }
  int size() const { return static_cast<int>(text.size()); }
  // Removes the selection, then inserts as much of s as the length limit leaves room for.
  bool replaceSelection(std::string_view s);
  bool backspace();
  bool deleteForward();
  void moveCaret(int position, bool extend);
  void select(int start, int end);
  // A new text, cut to the limit, with the caret at its end.
  void assign(std::string_view s);
};

class HeadlessApplicationWindow;

// What every headless window and control has; the window keeps its children through it.
class HeadlessNode : public ControlState {
 public:
  HeadlessNode(HeadlessWindowSystem* system, HeadlessWindow* window);
  ~HeadlessNode() override;

  // The user's input while this control has the focus; what it does not understand it ignores.
  virtual void key(Key key, unsigned modifiers);
  virtual void character(char c);
  // A letter chord with Ctrl or Alt that the window did not take as a shortcut.
  virtual void chord(char /*letter*/, unsigned /*modifiers*/) {}
  virtual void pasteText(std::string_view text);
  // Mouse wheel notches over the control, positive away from the user.
  virtual void wheel(int) {}
  virtual void focusLost() {}
  // Reached by Tab: a field then selects all of its text, unless part of it is selected.
  virtual void tabbedInto() {}
  // Destruction by the window layer: the control reports it once and is dead from then on.
  virtual void die();
  bool acceptsInput() const { return alive_ && enabled_; }
  // A tab stop that Tab and activation can give the focus to now.
  bool focusable() const { return alive_ && tabStop_ && enabled_ && visible_; }
  void systemGone();

  HeadlessWindowSystem* system_;
  HeadlessWindow* window_;  // null for a top-level window
  bool alive_ = true;
  Rect rect_;
  bool visible_ = false;
  bool enabled_ = true;
  Color background_ = 0;
  Font font_;
  std::string toolTip_;
  // False once the handle is gone; events posted for a control check it first.
  std::shared_ptr<bool> lifeline_ = std::make_shared<bool>(true);

 private:
  friend class HeadlessWindow;
};

// The Control part every headless class shares; the state all backends keep is in ControlCommon.
template <class Interface>
class HeadlessControl : public ControlCommon<Interface, HeadlessNode> {
 public:
  using ControlCommon<Interface, HeadlessNode>::ControlCommon;
  bool exists() const override { return this->alive_; }
  void destroy() override {
    if (this->alive_) this->die();
  }
  void setGeometry(const Rect& rect) override {
    if (this->alive_) this->rect_ = rect;
  }
  Rect geometry() const override { return this->alive_ ? this->rect_ : Rect{}; }
  void setVisible(bool visible) override {
    if (this->alive_) this->visible_ = visible;
  }
  bool visible() const override { return this->alive_ && this->visible_; }
  void setEnabled(bool enabled) override {
    if (this->alive_) this->enabled_ = enabled;
  }
  bool enabled() const override { return this->alive_ && this->enabled_; }
  void setBackground(Color color) override { this->background_ = color; }
  void setFont(const Font& font) override { this->font_ = font; }
  void setToolTip(std::string_view text) override { this->toolTip_ = std::string(text); }
  void setFocus() override;
  bool hasFocus() const override;

  Color background() const { return this->background_; }
  const Font& font() const { return this->font_; }
  const std::string& toolTip() const { return this->toolTip_; }
};

class HeadlessEdit final : public HeadlessControl<EditCommon> {
 public:
  HeadlessEdit(HeadlessWindowSystem* system, HeadlessWindow* window);

  std::string text() const override { return line_.text; }
  bool textIs(std::string_view s) const override { return line_.text == s; }
  void setText(std::string_view text) override;
  int selectionStart() const override { return line_.selectionStart(); }
  int selectionEnd() const override { return line_.selectionEnd(); }
  void setSelection(int start, int end) override { line_.select(start, end); }
  void setAlignment(TextAlign align) override { align_ = align; }
  void setReadOnly(bool on) override { readOnly_ = on; }
  void setPassword(bool on) override { password_ = on; }
  void setMaxLength(int length) override;
  int maxLength() const override { return line_.maxLength; }

  void key(Key key, unsigned modifiers) override;
  void character(char c) override;
  void pasteText(std::string_view text) override;
  void tabbedInto() override;

  TextAlign alignment() const { return align_; }
  bool readOnly() const { return readOnly_; }
  bool password() const { return password_; }

 private:
  void changed(bool really);

  LineBuffer line_;
  TextAlign align_ = TextAlign::Left;
  bool readOnly_ = false;
  bool password_ = false;
};

class HeadlessComboBox final : public HeadlessControl<ComboBoxCommon> {
 public:
  HeadlessComboBox(HeadlessWindowSystem* system, HeadlessWindow* window, bool editable);

  void clearItems() override;
  void addItem(std::string_view text) override;
  int itemCount() const override { return static_cast<int>(items_.size()); }
  std::string itemText(int index) const override;
  std::int32_t itemData(int index) const override;
  void setItemData(int index, std::int32_t value) override;
  int currentIndex() const override { return current_; }
  void setCurrentIndex(int index) override;
  std::string editText() const override { return field_.text; }
  void setEditText(std::string_view text) override;
  void setSorted(bool on) override { sorted_ = on; }
  void setVisibleItems(int count) override { visibleItems_ = count; }

  // The user opens the list and picks an item; the report follows from the event loop.
  void choose(int index);
  void key(Key key, unsigned modifiers) override;
  void character(char c) override;
  void pasteText(std::string_view text) override;
  // Leaving an editable field whose text names an item selects that item, as a choice; any
  // other text gives way to the chosen item's.
  void focusLost() override;
  void wheel(int notches) override;
  void tabbedInto() override;

  bool editable() const { return editable_; }
  int visibleItems() const { return visibleItems_; }

 private:
  struct Item {
    std::string text;
    std::int32_t data = 0;
  };
  void select(int index);
  void userSelect(int index);
  void edited(bool really);
  void finishEditing();

  bool editable_;
  bool sorted_ = false;
  int visibleItems_ = 30;
  std::vector<Item> items_;
  int current_ = -1;
  LineBuffer field_;
};

// Text metrics here are simple and fixed: a character is (h + 1) / 2 pixels wide and a line
// h + (h + 3) / 4 pixels high, for a font h pixels high (11 when the font gives no height); the
// baseline is h pixels below the line's top and digits are 0.7 h high, rounded.
Size HeadlessTextSize(const Font& font, std::string_view text);

class HeadlessStatic final : public HeadlessControl<StaticCommon> {
 public:
  HeadlessStatic(HeadlessWindowSystem* system, HeadlessWindow* window);

  void setText(std::string_view text) override;
  std::string text() const override { return text_; }
  void setAlignment(TextAlign align) override { align_ = align; }
  void setWordWrap(bool on) override { wordWrap_ = on; }
  Size measureText(std::string_view text) const override;
  TextMetrics textMetrics() const override;

  void click();
  TextAlign alignment() const { return align_; }
  bool wordWrap() const { return wordWrap_; }

 private:
  std::string text_;
  TextAlign align_ = TextAlign::Left;
  bool wordWrap_ = false;
};

// A push button: a click, Space while it has the focus, or Enter while it has the focus or is its
// window's default button presses it.
class HeadlessButton final : public HeadlessControl<ButtonCommon> {
 public:
  HeadlessButton(HeadlessWindowSystem* system, HeadlessWindow* window);

  void setText(std::string_view text) override { text_ = std::string(text); }
  std::string text() const override { return text_; }
  void setDefault(bool on) override { default_ = on; }

  void key(Key key, unsigned modifiers) override;
  void character(char c) override;
  // Pressed by the mouse or a key: only a visible, enabled button reports it.
  void press();
  bool isDefault() const { return default_; }

 private:
  std::string text_;
  bool default_ = false;
};

class HeadlessWindow final : public HeadlessControl<WindowCommon> {
 public:
  HeadlessWindow(HeadlessWindowSystem* system, HeadlessApplicationWindow* owner);
  ~HeadlessWindow() override;

  void setGeometry(const Rect& rect) override;
  void setVisible(bool visible) override;
  void setFocus() override;
  void setTitle(std::string_view text) override { title_ = std::string(text); }
  std::string title() const override { return title_; }
  void setIcon(std::string_view resource) override { icon_ = std::string(resource); }
  void setFrameStyle(const FrameStyle& style) override { frame_ = style; }
  FrameStyle frameStyle() const override { return frame_; }
  // A minimised window is no longer the active one.
  void setState(WindowState state) override;
  WindowState state() const override { return state_; }
  void setOpacity(int alpha) override { opacity_ = alpha; }
  void activate() override;
  bool active() const override;
  Control* focusedControl() const override;
  void setTabNavigation(bool on) override { tabNavigation_ = on; }
  void setStatusText(std::string_view text) override;
  void setStatusPanels(const std::vector<StatusPanel>& panels) override;
  void setStatusSizeGrip(bool on) override { statusGrip_ = on; }
  void setStatusVisible(bool on) override { statusVisible_ = on; }
  bool saveImage(const std::string&) override { return false; }
  bool setContextMenu(std::vector<MenuCommand> commands) override;

  // The window's part of a key pressed in one of its controls (or itself): a shortcut runs its
  // command, the Menu key or Shift+F10 outside an edit opens the menu, Escape closes an open one.
  // Answers whether the window took the key; letter is 0 for the keys of Key.
  bool windowKey(HeadlessNode& target, Key key, char letter, unsigned modifiers);
  // A right click on a control of the window (or on the window).
  void rightClick(HeadlessNode& target);
  bool menuOpen() const { return menuOpen_; }
  const std::vector<MenuCommand>& menu() const { return menu_; }
  // Closes the menu, then runs the item's command.
  void pickMenuItem(int index);
  void closeMenu() { menuOpen_ = false; }
  // Enter outside a button: presses the window's default button, if it has one; answers whether
  // one was pressed.
  bool pressDefault();

  // The user's actions on the window itself.
  void requestClose();
  void userResize(Size size);
  void tab(bool forward);

  const std::string& icon() const { return icon_; }
  int opacity() const { return opacity_; }
  bool tabNavigation() const { return tabNavigation_; }
  bool statusExists() const { return statusExists_; }
  bool statusSizeGrip() const { return statusGrip_; }
  bool statusVisible() const { return statusVisible_; }
  HeadlessApplicationWindow* owner() const { return owner_; }
  // The owner is being destroyed and takes this window with it.
  void ownerGone() { owner_ = nullptr; }

  void die() override;

 private:
  friend class HeadlessNode;
  friend class HeadlessWindowSystem;
  template <class>
  friend class HeadlessControl;
  void adopt(HeadlessNode* child);
  void release(HeadlessNode* child);
  void killChildren();
  void focusChild(HeadlessNode* child);
  void activated(bool on);

  HeadlessApplicationWindow* owner_;
  std::vector<HeadlessNode*> children_;
  HeadlessNode* focus_ = nullptr;
  int created_ = 0;
  std::string title_;
  std::string icon_;
  FrameStyle frame_;
  WindowState state_ = WindowState::Normal;
  int opacity_ = 255;
  bool tabNavigation_ = false;
  bool statusExists_ = false;
  bool statusGrip_ = true;
  bool statusVisible_ = true;
  std::vector<MenuCommand> menu_;
  bool menuOpen_ = false;
};

// A table in memory: the rows its model keeps. A row is a line of its font and four pixels high,
// the header row too; a page is as many rows as its height shows under the header.
class HeadlessTable final : public HeadlessControl<TableCommon> {
 public:
  HeadlessTable(HeadlessWindowSystem* system, HeadlessWindow* window);

  int columnWidth(int column) const override;

  void key(Key key, unsigned modifiers) override;
  void chord(char letter, unsigned modifiers) override;
  // The mouse on a row: a click selects it, a double-click then activates it.
  void clickRow(int row, bool twice);
  TextAlign alignment(int column) const;

 private:
  void showColumns() override {}
  void showRows() override {}
  void showSelection(int) override {}
  int rowHeight() const;
};

// Keeps the picture it is given, for tests to read; shows it scaled to fit its size and centred,
// as the real canvases do, which is where the pointer finds its points.
class HeadlessCanvas final : public HeadlessControl<CanvasCommon> {
 public:
  using HeadlessControl::HeadlessControl;
  ~HeadlessCanvas() override { dropHandlers(); }
  void setPicture(Picture picture) override { picture_ = std::move(picture); }
  const Picture& picture() const override { return picture_; }

  void key(Key key, unsigned modifiers) override;
  // The left button at a point of the control: it takes the focus as it goes down.
  void pointer(Point at, bool down);

 private:
  Picture picture_;
};

class HeadlessApplicationWindow final : public ApplicationWindowCommon<HeadlessWindow> {};

// setFocus and hasFocus need the window, so they follow it.
template <class Interface>
void HeadlessControl<Interface>::setFocus() {
  if (this->alive_ && this->window_ != nullptr) this->window_->focusChild(this);
}

template <class Interface>
bool HeadlessControl<Interface>::hasFocus() const {
  return this->alive_ && this->window_ != nullptr && this->window_->active() &&
         this->window_->focus_ == this;
}

}  // namespace rcf::platform
