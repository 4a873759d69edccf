// The in-memory windows and controls: editing a one-line field, list selection, focus and Tab
// order, showing, activation, closing and destruction, as the real controls do them.
#include "platform/headless/HeadlessControls.h"

#include <algorithm>

#include "platform/Cp1251.h"

namespace rcf::platform {

namespace {

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// A typed character goes into a field; control characters do not.
bool Typeable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }

// Keys that move the caret of a field; true when the key was one of them.
bool MoveCaret(LineBuffer& line, Key key, unsigned modifiers) {
  const bool extend = (modifiers & ShiftModifier) != 0;
  switch (key) {
    case Key::Left:
      line.moveCaret(line.caret - 1, extend);  // from the caret, whatever is selected
      return true;
    case Key::Right:
      line.moveCaret(line.caret + 1, extend);
      return true;
    case Key::Home:
      line.moveCaret(0, extend);
      return true;
    case Key::End:
      line.moveCaret(line.size(), extend);
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- LineBuffer ----

bool LineBuffer::replaceSelection(std::string_view s) {
  const int start = selectionStart();
  const int end = selectionEnd();
  const int room = std::max(0, maxLength - (size() - (end - start)));
  const std::string_view inserted = s.substr(0, std::min<std::size_t>(s.size(), room));
  if (start == end && inserted.empty()) return false;
  text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
  anchor = caret = start + static_cast<int>(inserted.size());
  return true;
}

bool LineBuffer::backspace() {
  if (anchor != caret) return replaceSelection({});
  if (caret == 0) return false;
  text.erase(static_cast<std::size_t>(caret - 1), 1);
  anchor = --caret;
  return true;
}

bool LineBuffer::deleteForward() {
  if (anchor != caret) return replaceSelection({});
  if (caret >= size()) return false;
  text.erase(static_cast<std::size_t>(caret), 1);
  return true;
}

void LineBuffer::moveCaret(int position, bool extend) {
  caret = Clamp(position, 0, size());
  if (!extend) anchor = caret;
}

void LineBuffer::select(int start, int end) {
  anchor = Clamp(start, 0, size());
  caret = Clamp(end, 0, size());
}

void LineBuffer::assign(std::string_view s) {
  text = std::string(s.substr(0, static_cast<std::size_t>(maxLength)));
  anchor = caret = size();
}

// ---- HeadlessNode ----

HeadlessNode::HeadlessNode(HeadlessWindowSystem* system, HeadlessWindow* window)
    : system_(system), window_(window) {
  if (window_ != nullptr) window_->adopt(this);
}

HeadlessNode::~HeadlessNode() {
  *lifeline_ = false;
  if (window_ != nullptr) window_->release(this);
}

void HeadlessNode::key(Key key, unsigned modifiers) {
  if (key == Key::Tab && (modifiers & (ControlModifier | AltModifier)) == 0 && window_ != nullptr) {
    window_->tab((modifiers & ShiftModifier) == 0);
  }
  if (key == Key::Enter && modifiers == NoModifier && window_ != nullptr) window_->pressDefault();
}

void HeadlessNode::character(char c) {
  if (c == '\t') key(Key::Tab, NoModifier);
}

void HeadlessNode::pasteText(std::string_view) {}

void HeadlessNode::die() {
  if (!alive_) return;
  alive_ = false;
  visible_ = false;
  if (window_ != nullptr && window_->focus_ == this) window_->focus_ = nullptr;
  // The handler may destroy this very object (an element dropping its control).
  reportDestroyed();
}

void HeadlessNode::systemGone() { system_ = nullptr; }

// ---- HeadlessEdit ----

HeadlessEdit::HeadlessEdit(HeadlessWindowSystem* system, HeadlessWindow* window)
    : HeadlessControl<EditCommon>(system, window) {
  tabStop_ = true;
}

void HeadlessEdit::changed(bool really) {
  if (really && alive_) reportChange();
}

void HeadlessEdit::setText(std::string_view text) {
  if (!alive_) return;
  line_.assign(text);
  changed(true);
}

void HeadlessEdit::setMaxLength(int length) {
  line_.maxLength = length <= 0 || length > MaxEditLength ? MaxEditLength : length;
}

void HeadlessEdit::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  if ((modifiers & (ControlModifier | AltModifier)) != 0) return HeadlessNode::key(key, modifiers);
  if (MoveCaret(line_, key, modifiers)) return;
  switch (key) {
    case Key::Backspace:
      if (!readOnly_) changed(line_.backspace());
      return;
    case Key::Delete:
      if (!readOnly_) changed(line_.deleteForward());
      return;
    default:
      HeadlessNode::key(key, modifiers);
  }
}

void HeadlessEdit::character(char c) {
  if (!acceptsInput()) return;
  if (!Typeable(c)) return HeadlessNode::character(c);
  if (!readOnly_) changed(line_.replaceSelection(std::string_view(&c, 1)));
}

void HeadlessEdit::pasteText(std::string_view text) {
  if (acceptsInput() && !readOnly_) changed(line_.replaceSelection(text));
}

void HeadlessEdit::tabbedInto() {
  if (alive_ && line_.anchor == line_.caret) line_.select(0, line_.size());
}

// ---- HeadlessComboBox ----

HeadlessComboBox::HeadlessComboBox(HeadlessWindowSystem* system, HeadlessWindow* window,
                                   bool editable)
    : HeadlessControl<ComboBoxCommon>(system, window), editable_(editable) {
  tabStop_ = true;
}

void HeadlessComboBox::clearItems() {
  items_.clear();
  select(-1);
}

void HeadlessComboBox::addItem(std::string_view text) {
  Item item{std::string(text), 0};
  auto at = items_.end();
  if (sorted_) {
    at = std::upper_bound(items_.begin(), items_.end(), item,
                          [](const Item& a, const Item& b) { return LessNoCase(a.text, b.text); });
  }
  const int position = static_cast<int>(at - items_.begin());
  items_.insert(at, std::move(item));
  if (current_ >= position) ++current_;  // the selected item stays selected
}

std::string HeadlessComboBox::itemText(int index) const {
  return index >= 0 && index < itemCount() ? items_[static_cast<std::size_t>(index)].text : "";
}

std::int32_t HeadlessComboBox::itemData(int index) const {
  return index >= 0 && index < itemCount() ? items_[static_cast<std::size_t>(index)].data : -1;
}

void HeadlessComboBox::setItemData(int index, std::int32_t value) {
  if (index >= 0 && index < itemCount()) items_[static_cast<std::size_t>(index)].data = value;
}

void HeadlessComboBox::select(int index) {
  current_ = index >= 0 && index < itemCount() ? index : -1;
  field_.assign(itemText(current_));
}

void HeadlessComboBox::setCurrentIndex(int index) {
  if (alive_) select(index);
}

void HeadlessComboBox::setEditText(std::string_view text) {
  if (alive_ && editable_) field_.assign(text);
}

void HeadlessComboBox::userSelect(int index) {
  const bool changed = index != current_;
  select(index);
  // The report comes as an event of its own, once the control has finished the change; taking
  // the item that is already chosen changes nothing and reports nothing.
  if (changed && system_ != nullptr) {
    system_->post([this, life = lifeline_] {
      if (*life && alive_) reportChoice();
    });
  }
}

void HeadlessComboBox::choose(int index) {
  if (!acceptsInput() || !visible_ || index < 0 || index >= itemCount()) return;
  // The click that opens the list focuses the box; the open list then takes the focus from the
  // field, which ends its editing.
  setFocus();
  finishEditing();
  // While the list is open the loop runs on: what ending the edit reported is handled before
  // the pick.
  if (system_ != nullptr) system_->processEvents();
  if (alive_ && index < itemCount()) userSelect(index);
}

void HeadlessComboBox::edited(bool really) {
  if (really && alive_) reportEditChange();
}

void HeadlessComboBox::finishEditing() {
  if (!editable_ || field_.text.empty() || field_.text == itemText(current_)) return;
  for (int i = 0; i < itemCount(); ++i) {
    if (items_[static_cast<std::size_t>(i)].text == field_.text) return userSelect(i);
  }
}

void HeadlessComboBox::focusLost() {
  if (!alive_) return;
  finishEditing();
  // A typed text that names no item does not stay beside the item in use.
  if (editable_ && current_ >= 0 && field_.text != itemText(current_)) {
    field_.assign(itemText(current_));
  }
}

void HeadlessComboBox::wheel(int notches) {
  // Only the list that has the focus takes the wheel; up is towards the first item.
  if (!acceptsInput() || !hasFocus() || notches == 0 || itemCount() == 0) return;
  const int target = Clamp(current_ - notches, 0, itemCount() - 1);
  if (target != current_) userSelect(target);
}

void HeadlessComboBox::tabbedInto() {
  if (alive_ && editable_ && field_.anchor == field_.caret) field_.select(0, field_.size());
}

void HeadlessComboBox::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  if ((modifiers & (ControlModifier | AltModifier)) != 0) return HeadlessNode::key(key, modifiers);
  switch (key) {
    case Key::Up:
      if (current_ > 0) userSelect(current_ - 1);
      return;
    case Key::Down:
      if (current_ + 1 < itemCount()) userSelect(current_ + 1);
      return;
    case Key::Enter:
      // A closed list leaves Enter to its window's default button.
      finishEditing();
      if (window_ != nullptr) window_->pressDefault();
      return;
    case Key::Backspace:
      if (editable_) edited(field_.backspace());
      return;
    case Key::Delete:
      if (editable_) edited(field_.deleteForward());
      return;
    default:
      if (editable_ && MoveCaret(field_, key, modifiers)) return;
      HeadlessNode::key(key, modifiers);
  }
}

void HeadlessComboBox::character(char c) {
  if (!acceptsInput()) return;
  if (!Typeable(c)) return HeadlessNode::character(c);
  if (editable_) edited(field_.replaceSelection(std::string_view(&c, 1)));
}

void HeadlessComboBox::pasteText(std::string_view text) {
  if (acceptsInput() && editable_) edited(field_.replaceSelection(text));
}

// ---- HeadlessStatic ----

HeadlessStatic::HeadlessStatic(HeadlessWindowSystem* system, HeadlessWindow* window)
    : HeadlessControl<StaticCommon>(system, window) {}

void HeadlessStatic::setText(std::string_view text) {
  if (!alive_) return;
  // In place, as the label does: a label's text changes with every result.
  text_.clear();
  text_.append(text);
}

namespace {
int CharacterHeight(const Font& font) {
  const int h = font.height < 0 ? -font.height : font.height > 0 ? font.height * 4 / 5 : 11;
  return std::max(h, 1);
}
}  // namespace

Size HeadlessTextSize(const Font& font, std::string_view text) {
  const int h = CharacterHeight(font);
  return {static_cast<int>(text.size()) * ((h + 1) / 2), h + (h + 3) / 4};
}

Size HeadlessStatic::measureText(std::string_view text) const {
  return HeadlessTextSize(font_, text);
}

TextMetrics HeadlessStatic::textMetrics() const {
  const int h = CharacterHeight(font_);
  return {h, (7 * h + 5) / 10};
}

void HeadlessStatic::click() {
  if (acceptsInput() && visible_) reportClick();
}

// ---- HeadlessButton ----

HeadlessButton::HeadlessButton(HeadlessWindowSystem* system, HeadlessWindow* window)
    : HeadlessControl<ButtonCommon>(system, window) {
  tabStop_ = true;
}

void HeadlessButton::press() {
  if (acceptsInput() && visible_ && window_ != nullptr && window_->visible()) reportClick();
}

void HeadlessButton::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  // Enter presses the button that has the focus, not the window's default one.
  if (key == Key::Enter && modifiers == NoModifier) return press();
  HeadlessNode::key(key, modifiers);
}

void HeadlessButton::character(char c) {
  if (!acceptsInput()) return;
  if (c == ' ') return press();
  HeadlessNode::character(c);
}

// ---- HeadlessCanvas ----

void HeadlessCanvas::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  if (modifiers == NoModifier) {
    switch (key) {
      case Key::Left:
        return reportKey(CanvasKey::Left);
      case Key::Right:
        return reportKey(CanvasKey::Right);
      case Key::Home:
        return reportKey(CanvasKey::Home);
      case Key::End:
        return reportKey(CanvasKey::End);
      default:
        break;
    }
  }
  HeadlessNode::key(key, modifiers);
}

void HeadlessCanvas::pointer(Point at, bool down) {
  if (!acceptsInput() || !visible_) return;
  if (down && tabStop_) setFocus();
  const PictureFit fit = FitPicture(picture_, rect_.width, rect_.height);
  reportPointer(fit.toPicture(at.x, at.y));
}

// ---- HeadlessWindow ----

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem* system, HeadlessApplicationWindow* owner)
    : HeadlessControl<WindowCommon>(system, nullptr), owner_(owner) {
  if (owner_ != nullptr) owner_->add(this);
  if (system_ != nullptr) system_->windows_.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  // The handle's own end is silent; its children still report theirs.
  dropDestroyedHandler();
  dropHandlers();
  die();
  killChildren();
  // Children outlived the window's handle: they are dead already; cut them loose.
  for (HeadlessNode* child : children_) child->window_ = nullptr;
  if (owner_ != nullptr) owner_->remove(this);
  if (system_ != nullptr) system_->forget(this);
}

void HeadlessWindow::die() {
  if (!alive_) return;
  if (active()) system_->setActive(nullptr);
  // The window reports first, then what it contains, as a destroyed window does. Its handler may
  // release this very handle, which takes the children with it.
  const auto life = lifeline_;
  HeadlessNode::die();
  if (*life) killChildren();
}

void HeadlessWindow::killChildren() {
  // A handler may destroy another child's handle, so the list is read afresh each time.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    HeadlessNode* child = children_[i];
    if (child->alive_) {
      child->die();
      i = static_cast<std::size_t>(-1);
    }
  }
}

void HeadlessWindow::adopt(HeadlessNode* child) {
  child->numberTab(created_++);
  children_.push_back(child);
}

void HeadlessWindow::release(HeadlessNode* child) {
  if (focus_ == child) focus_ = nullptr;
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void HeadlessWindow::focusChild(HeadlessNode* child) {
  if (!alive_ || focus_ == child) return;
  HeadlessNode* old = focus_;
  focus_ = child;
  if (old != nullptr && active()) old->focusLost();
}

void HeadlessWindow::setFocus() {
  if (alive_) focusChild(nullptr);
}

void HeadlessWindow::setGeometry(const Rect& rect) {
  if (!alive_) return;
  const Rect old = rect_;
  rect_ = withinSizeLimits(rect);
  if (old.left != rect_.left || old.top != rect_.top) reportMoved();
  if (alive_ && (old.width != rect_.width || old.height != rect_.height)) reportResized();
}

void HeadlessWindow::setVisible(bool visible) {
  if (!alive_ || visible == visible_) return;
  visible_ = visible;
  if (visible) {
    reportShown();
    // Showing a window brings it to the front.
    if (alive_ && visible_ && system_ != nullptr) system_->setActive(this);
  } else if (active()) {
    system_->setActive(nullptr);
  }
}

void HeadlessWindow::setState(WindowState state) {
  state_ = state;
  if (state == WindowState::Minimised && active()) system_->setActive(nullptr);
}

void HeadlessWindow::activate() {
  if (alive_ && visible_ && system_ != nullptr) system_->setActive(this);
}

bool HeadlessWindow::active() const {
  return alive_ && system_ != nullptr && system_->activeWindow() == this;
}

void HeadlessWindow::activated(bool on) {
  if (!on && focus_ != nullptr) focus_->focusLost();
  // A window activated with nothing focused gives the focus to its first tab stop.
  if (on && focus_ == nullptr) {
    for (HeadlessNode* child : children_) {
      if (child->focusable()) {
        focus_ = child;
        break;
      }
    }
  }
  reportActivation(on);
}

Control* HeadlessWindow::focusedControl() const {
  return focus_ != nullptr && focus_->alive_ ? &focus_->control() : nullptr;
}

void HeadlessWindow::setStatusText(std::string_view text) {
  statusExists_ = true;
  keepStatusText(text);
}

void HeadlessWindow::setStatusPanels(const std::vector<StatusPanel>& panels) {
  statusExists_ = true;
  keepStatusPanels(panels);
}

bool HeadlessWindow::pressDefault() {
  for (HeadlessNode* child : children_) {
    auto* button = dynamic_cast<HeadlessButton*>(child);
    if (button != nullptr && button->alive_ && button->isDefault()) {
      button->press();
      return true;
    }
  }
  return false;
}

void HeadlessWindow::requestClose() {
  if (!alive_ || !visible_) return;
  if (!closeAllowed()) return;
  setVisible(false);
  if (owner_ != nullptr && system_ != nullptr) system_->quit();
}

void HeadlessWindow::userResize(Size size) {
  if (!alive_ || !frame_.sizable) return;
  setGeometry({rect_.left, rect_.top, size.width, size.height});
}

void HeadlessWindow::tab(bool forward) {
  if (!alive_ || !tabNavigation_) return;
  std::vector<TabCandidate> candidates;
  int current = -1;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const HeadlessNode* child = children_[i];
    candidates.push_back({child->keptTabNumber(), child->focusable()});
    if (child == focus_) current = static_cast<int>(i);
  }
  const int next = NextTabStop(candidates, current, forward);
  if (next < 0) return;
  HeadlessNode* target = children_[static_cast<std::size_t>(next)];
  if (target == focus_) return;
  target->control().setFocus();
  if (active()) target->tabbedInto();
}

}  // namespace rcf::platform
