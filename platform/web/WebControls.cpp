// Windows, edit boxes, lists, static texts, buttons and pictures as elements of the page. The
// program's state stays here (texts, items, selection, focus owner); the DOM shows it and sends
// the user's input back.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Picture.h"
#include "platform/Svg.h"
#include "platform/WindowCommon.h"
#include "platform/web/WebControl.h"
#include "platform/web/WebInternals.h"

namespace rcf::platform {

std::string CssFace(const Font& font) {
  // The classic Windows faces are rarely installed elsewhere: metric-compatible ones follow.
  std::string face = font.face.empty() ? std::string() : "\"" + Page(font.face) + "\", ";
  return face + "\"Microsoft Sans Serif\", \"Liberation Sans\", Arial, sans-serif";
}

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return !LessNoCase(a, b) && !LessNoCase(b, a);
}

}  // namespace

// ---- windows ----

// Never shown: the page is its taskbar entry.
class WebApplicationWindow : public ApplicationWindowCommon<WebWindow> {};

class WebWindow : public WebControl<WindowCommon> {
 public:
  // A window of its own has a close button; the application's windows end with the page.
  WebWindow(WebWindowSystem* system, WebApplicationWindow* owner)
      : WebControl<WindowCommon>(system, nullptr, Kind::Window, owner == nullptr), owner_(owner) {
    if (owner_ != nullptr) owner_->add(this);
    if (system_->mainWindow() == nullptr && owner_ != nullptr) system_->setMainWindow(this);
  }
  ~WebWindow() override {
    if (alive_) {
      dropHandlers();
      dropDestroyedHandler();
      die();
    }
    for (WebNode* child : children_) child->window_ = nullptr;
    detach();
  }

  void setTitle(std::string_view text) override {
    if (!alive_) return;
    title_ = std::string(text);
    rcf_js_caption(id_, Page(text).c_str(), system_->mainWindow() == this);
  }
  std::string title() const override { return alive_ ? title_ : std::string(); }
  void setIcon(std::string_view) override {}
  void setFrameStyle(const FrameStyle& style) override { frame_ = style; }
  FrameStyle frameStyle() const override { return frame_; }
  // Minimised, the panel is hidden until restored; a panel is never maximised.
  void setState(WindowState state) override {
    if (!alive_ || state == WindowState::Maximised || state == state_) return;
    state_ = state;
    if (state == WindowState::Minimised) {
      rcf_js_visible(id_, false);
      if (active_) {
        active_ = false;
        reportActivation(false);
      }
    } else {
      rcf_js_visible(id_, visible_);
    }
  }
  WindowState state() const override { return alive_ ? state_ : WindowState::Normal; }
  void setOpacity(int alpha) override {
    if (alive_) rcf_js_style(id_, "opacity", std::to_string(alpha / 255.0).c_str());
  }
  void setVisible(bool visible) override {
    const bool was = visible_;
    WebControl<WindowCommon>::setVisible(visible);
    if (!alive_ || visible == was) return;
    if (visible) {
      reportShown();
      if (alive_ && visible_) activate();
    } else if (active_) {
      active_ = false;
      reportActivation(false);
    }
  }
  void activate() override {
    if (!alive_ || !visible_ || active_) return;
    if (state_ == WindowState::Minimised) setState(WindowState::Normal);
    active_ = true;
    reportActivation(true);
    if (!alive_ || !active_) return;
    // The control that had the focus gets it back; with none, the first tab stop takes it.
    if (focused_ == nullptr || !focused_->alive_) {
      const int first = NextTabStop(tabCandidates(nullptr), -1, true);
      focused_ = first >= 0 ? children_[static_cast<std::size_t>(first)] : nullptr;
    }
    if (focused_ != nullptr) rcf_js_focus(focused_->id_);
  }
  bool active() const override { return alive_ && active_; }
  bool hasFocus() const override { return active(); }
  Control* focusedControl() const override {
    return alive_ && focused_ != nullptr && focused_->alive_ ? &focused_->control() : nullptr;
  }
  void setTabNavigation(bool on) override { tabNavigation_ = on; }
  void setStatusText(std::string_view text) override {
    statusMade_ = true;
    keepStatusText(text);
    keepStatusPanels({});
    showStatus();
  }
  void setStatusPanels(const std::vector<StatusPanel>& panels) override {
    statusMade_ = true;
    keepStatusPanels(panels);
    showStatus();
  }
  void setStatusSizeGrip(bool) override {}
  void setStatusVisible(bool on) override {
    statusVisible_ = on;
    showStatus();
  }
  bool saveImage(const std::string&) override { return false; }
  bool setContextMenu(std::vector<MenuCommand> commands) override {
    if (!alive_) return false;
    commands_ = std::move(commands);
    std::string joined;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      const Shortcut& key = commands_[i].shortcut;
      if (i > 0) joined += '\x1e';
      joined += Page(commands_[i].text) + '\x1f' + std::to_string(key.function) + '\x1f' +
                (key.escape        ? std::string("Escape")
                 : key.letter != 0 ? std::string(1, key.letter)
                                   : std::string()) +
                '\x1f' + std::to_string(key.modifiers);
    }
    rcf_js_menu(id_, joined.c_str(), static_cast<int>(commands_.size()));
    return true;
  }
  // A menu item picked or its shortcut pressed: the command runs from the event loop.
  void command(int index) override {
    if (!alive_ || index < 0 || index >= static_cast<int>(commands_.size())) return;
    const std::function<void()> run = commands_[static_cast<std::size_t>(index)].run;
    if (run) system_->post(run);
  }
  void userClose() override {
    if (alive_ && closeAllowed() && alive_) setVisible(false);
  }
  void die() override {
    for (WebNode* child : children_) {
      if (child->alive_) child->die();
    }
    if (system_->mainWindow() == this) system_->setMainWindow(nullptr);
    WebNode::die();
  }

  // The window's size limits bound the outer size; its client area is that less the frame.
  void setGeometry(const Rect& rect) override {
    if (!alive_) return;
    const Rect old = rect_;
    WebControl<WindowCommon>::setGeometry(withinSizeLimits(rect));
    if (rect_.width != old.width || rect_.height != old.height) reportResized();
  }

  // The children as tab stops; current: the index of `from` among them, -1 when absent.
  std::vector<TabCandidate> tabCandidates(const WebNode* from, int* current = nullptr) const {
    std::vector<TabCandidate> candidates;
    if (current != nullptr) *current = -1;
    for (WebNode* child : children_) {
      if (child == from && current != nullptr) *current = static_cast<int>(candidates.size());
      candidates.push_back({child->keptTabNumber(), child->alive_ && child->keptTabStop() &&
                                                        child->enabled_ && child->visible_});
    }
    return candidates;
  }

  void tab(bool forward) override {
    if (!tabNavigation_ || !alive_) return;
    int current = -1;
    const std::vector<TabCandidate> candidates = tabCandidates(focused_, &current);
    const int next = NextTabStop(candidates, current, forward);
    if (next < 0) return;
    WebNode* target = children_[static_cast<std::size_t>(next)];
    target->control().setFocus();
    target->tabbedInto();
  }

  void focusMovedTo(WebNode* child) { focused_ = child; }
  void forget(WebNode* child) {
    if (focused_ == child) focused_ = nullptr;
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  }
  void detach() {
    if (owner_ != nullptr) owner_->remove(this);
    owner_ = nullptr;
  }
  // The owner is being destroyed and takes this window with it.
  void ownerGone() { owner_ = nullptr; }

  std::vector<WebNode*> children_;  // in creation order
  WebNode* focused_ = nullptr;

 private:
  void showStatus() {
    if (!alive_ || !statusMade_) return;
    std::string texts;
    std::string edges;
    if (keptStatusPanels().empty()) {
      texts = Page(keptStatusText());
      edges = "-1";
    } else {
      for (const StatusPanel& panel : keptStatusPanels()) {
        if (!edges.empty()) {
          texts += '\x1f';
          edges += ',';
        }
        texts += Page(panel.text);
        edges += std::to_string(panel.rightEdge);
      }
    }
    rcf_js_status(id_, texts.c_str(), edges.c_str(), statusVisible_);
  }

  WebApplicationWindow* owner_;
  std::string title_;
  FrameStyle frame_;
  WindowState state_ = WindowState::Normal;
  bool active_ = false;
  bool tabNavigation_ = false;
  bool statusVisible_ = true;
  bool statusMade_ = false;
  std::vector<MenuCommand> commands_;
};

// ---- nodes ----

WebNode::WebNode(WebWindowSystem* system, WebWindow* window, Kind kind, bool closable)
    : system_(system), window_(window), id_(system->add(this)) {
  rcf_js_create(static_cast<int>(kind), id_, window != nullptr ? window->id_ : closable ? 1 : 0);
  if (window_ != nullptr) {
    numberTab(static_cast<int>(window_->children_.size()));
    window_->children_.push_back(this);
  }
}

WebNode::~WebNode() {
  // Unknown to the system first: removing a focused element may report its blur.
  if (system_ != nullptr) system_->forget(id_);
  if (window_ != nullptr) window_->forget(this);
  removeDom();
}

void WebNode::die() {
  alive_ = false;
  if (window_ != nullptr && window_->focused_ == this) window_->focused_ = nullptr;
  removeDom();
  reportDestroyed();
}

void WebNode::showAlignment(TextAlign align) {
  rcf_js_style(id_, "text-align",
               align == TextAlign::Right    ? "right"
               : align == TextAlign::Center ? "center"
                                            : "left");
}

void WebNode::showSunkenEdge(bool on) { rcf_js_class(id_, "rcf-sunken", on); }

void WebNode::showAccessibleName(std::string_view name) { rcf_js_name(id_, Page(name).c_str()); }

void WebNode::focusGained() {
  if (window_ != nullptr) window_->focusMovedTo(this);
}

void WebNode::takeFocus() {
  if (!alive_) return;
  if (window_ != nullptr) window_->focusMovedTo(this);
  if (window_ == nullptr || window_->active()) rcf_js_focus(id_);
}

bool WebNode::holdsFocus() const {
  if (!alive_) return false;
  return window_ != nullptr && window_->active() && window_->focused_ == this;
}

// ---- edit boxes ----

class WebEdit : public WebControl<EditCommon> {
 public:
  WebEdit(WebWindowSystem* system, WebWindow* window)
      : WebControl<EditCommon>(system, window, Kind::Edit) {
    tabStop_ = true;
  }
  ~WebEdit() override { dropHandlers(); }

  std::string text() const override { return alive_ ? text_ : std::string(); }
  bool textIs(std::string_view s) const override { return alive_ && text_ == s; }
  void setText(std::string_view text) override {
    if (!alive_) return;
    text_ = std::string(text.substr(0, static_cast<std::size_t>(maxLength_)));
    rcf_js_value(id_, Page(text_).c_str());
    changed();
  }
  int selectionStart() const override { return alive_ ? rcf_js_selection(id_, 0) : 0; }
  int selectionEnd() const override { return alive_ ? rcf_js_selection(id_, 1) : 0; }
  void setSelection(int start, int end) override {
    if (!alive_) return;
    const int size = static_cast<int>(text_.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    // The caret at end: a backward selection where end comes first.
    if (end < start) {
      rcf_js_select(id_, end, start);
    } else {
      rcf_js_select(id_, start, end);
    }
  }
  void setAlignment(TextAlign align) override {
    if (alive_) showAlignment(align);
  }
  void setReadOnly(bool on) override {
    if (alive_) rcf_js_field_flag(id_, "readOnly", on);
  }
  void setPassword(bool on) override {
    if (alive_) rcf_js_field_flag(id_, "password", on);
  }
  void setMaxLength(int length) override {
    maxLength_ = length > 0 ? std::min(length, MaxEditLength) : MaxEditLength;
    if (alive_) rcf_js_field_flag(id_, "maxLength", maxLength_);
  }
  int maxLength() const override { return maxLength_; }

  void userInput(std::string_view utf8, int, int) override {
    if (!acceptsInput()) return;
    text_ = ToCp1251(utf8);
    changed();
  }
  void tabbedInto() override {
    if (alive_ && selectionStart() == selectionEnd())
      setSelection(0, static_cast<int>(text_.size()));
  }

 private:
  void changed() { reportChange(); }

  std::string text_;
  int maxLength_ = MaxEditLength;
};

// ---- lists ----

class WebComboBox : public WebControl<ComboBoxCommon> {
 public:
  WebComboBox(WebWindowSystem* system, WebWindow* window, bool editable)
      : WebControl<ComboBoxCommon>(system, window, editable ? Kind::EditableList : Kind::List),
        editable_(editable) {
    tabStop_ = true;
  }
  ~WebComboBox() override { dropHandlers(); }

  void clearItems() override {
    if (!alive_) return;
    items_.clear();
    current_ = -1;
    showItems();
    setField("");
  }
  void addItem(std::string_view text) override {
    if (!alive_) return;
    auto at = items_.end();
    if (sorted_) {
      at =
          std::upper_bound(items_.begin(), items_.end(), text,
                           [](std::string_view t, const Item& i) { return LessNoCase(t, i.text); });
    }
    const int index = static_cast<int>(at - items_.begin());
    items_.insert(at, Item{std::string(text), 0});
    if (current_ >= index) ++current_;
    showItems();
  }
  int itemCount() const override { return alive_ ? static_cast<int>(items_.size()) : 0; }
  std::string itemText(int index) const override {
    return valid(index) ? items_[static_cast<std::size_t>(index)].text : std::string();
  }
  std::int32_t itemData(int index) const override {
    return valid(index) ? items_[static_cast<std::size_t>(index)].data : -1;
  }
  void setItemData(int index, std::int32_t value) override {
    if (valid(index)) items_[static_cast<std::size_t>(index)].data = value;
  }
  int currentIndex() const override { return alive_ ? current_ : -1; }
  void setCurrentIndex(int index) override {
    if (!alive_) return;
    current_ = valid(index) ? index : -1;
    setField(current_ >= 0 ? items_[static_cast<std::size_t>(current_)].text : std::string());
  }
  // A pick-only list has no field: its text is the selected item's.
  std::string editText() const override { return alive_ ? field_ : std::string(); }
  void setEditText(std::string_view text) override {
    if (!alive_ || !editable_) return;
    setField(text);
    reportEditChange();
  }
  void setSorted(bool on) override { sorted_ = on; }
  void setVisibleItems(int count) override {
    if (alive_) rcf_js_style(id_, "--rcf-visible-items", std::to_string(count).c_str());
  }

  void userInput(std::string_view utf8, int, int) override {
    if (!acceptsInput() || !editable_) return;
    field_ = ToCp1251(utf8);
    reportEditChange();
  }
  void userChoice(int index) override {
    if (acceptsInput() && valid(index)) choose(index);
  }
  void userKey(int key) override {
    if (!acceptsInput()) return;
    if (key == KeyUp && current_ > 0) choose(current_ - 1);
    if (key == KeyDown && current_ + 1 < itemCount()) choose(current_ + 1);
    if (key == KeyEnter || key == KeyOpen) finishEditing();
  }
  void choiceReport() override {
    if (alive_) reportChoice();
  }
  void focusLost() override { finishEditing(); }
  void tabbedInto() override {
    if (alive_ && editable_ && rcf_js_selection(id_, 0) == rcf_js_selection(id_, 1)) {
      rcf_js_select(id_, 0, static_cast<int>(field_.size()));
    }
  }

 private:
  struct Item {
    std::string text;
    std::int32_t data;
  };

  bool valid(int index) const {
    return alive_ && index >= 0 && index < static_cast<int>(items_.size());
  }
  void setField(std::string_view text) {
    field_ = std::string(text);
    rcf_js_value(id_, Page(field_).c_str());
  }
  void showItems() {
    std::string joined;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (i > 0) joined += '\x1f';
      joined += Page(items_[i].text);
    }
    rcf_js_items(id_, joined.c_str(), static_cast<int>(items_.size()));
  }
  // The user takes an item: the field shows it at once, the report follows from the event loop.
  void choose(int index) {
    const bool same = index == current_;
    current_ = index;
    setField(items_[static_cast<std::size_t>(index)].text);
    if (editable_ && hasFocus()) rcf_js_select(id_, 0, static_cast<int>(field_.size()));
    if (same) return;
    postChoice(id_);
  }
  // A field that names an item chooses it; any other text gives way to the selected item's.
  void finishEditing() {
    if (!alive_ || !editable_) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (SameNoCase(items_[i].text, field_)) {
        choose(static_cast<int>(i));
        return;
      }
    }
    setField(current_ >= 0 ? items_[static_cast<std::size_t>(current_)].text : std::string());
  }
  void postChoice(int id);

  bool editable_;
  bool sorted_ = false;
  std::vector<Item> items_;
  int current_ = -1;
  std::string field_;
};

void WebComboBox::postChoice(int id) {
  WebWindowSystem* system = system_;
  system->post([system, id] { system->choiceReport(id); });
}

// ---- static texts ----

// A control whose text is the element's content: a static text or a button.
template <class Interface>
class WebTextControl : public WebControl<Interface> {
 public:
  using WebControl<Interface>::WebControl;
  ~WebTextControl() override { this->dropHandlers(); }

  void setText(std::string_view text) override {
    if (!this->alive_) return;
    text_ = std::string(text);
    rcf_js_static_text(this->id_, Page(text).c_str());
  }
  std::string text() const override { return this->alive_ ? text_ : std::string(); }

 private:
  std::string text_;
};

class WebStatic : public WebTextControl<StaticCommon> {
 public:
  WebStatic(WebWindowSystem* system, WebWindow* window)
      : WebTextControl<StaticCommon>(system, window, Kind::Static) {}

  void setAlignment(TextAlign align) override {
    if (alive_) showAlignment(align);
  }
  void setWordWrap(bool on) override {
    if (alive_) rcf_js_style(id_, "white-space", on ? "pre-wrap" : "pre");
  }
  Size measureText(std::string_view text) const override {
    if (!alive_) return {};
    const std::string face = CssFace(font_);
    const std::string page = Page(text);
    return {rcf_js_measure(face.c_str(), font_.height, font_.style, page.c_str(), 0),
            rcf_js_measure(face.c_str(), font_.height, font_.style, page.c_str(), 1)};
  }
  TextMetrics textMetrics() const override {
    if (!alive_) return {};
    const std::string face = CssFace(font_);
    return {rcf_js_measure(face.c_str(), font_.height, font_.style, "0", 2),
            rcf_js_measure(face.c_str(), font_.height, font_.style, "0", 3)};
  }
  void clicked() override {
    if (acceptsInput()) reportClick();
  }
};

// ---- buttons ----

class WebButton : public WebTextControl<ButtonCommon> {
 public:
  WebButton(WebWindowSystem* system, WebWindow* window)
      : WebTextControl<ButtonCommon>(system, window, Kind::Button) {
    tabStop_ = true;
  }
  // The page presses the default button on Enter elsewhere in its window.
  void setDefault(bool on) override {
    if (alive_) rcf_js_class(id_, "rcf-default", on);
  }
  // A hidden button cannot be pressed, whatever the page still sends.
  void clicked() override {
    if (acceptsInput() && visible_) reportClick();
  }
};

class WebCanvas : public WebControl<CanvasCommon> {
 public:
  WebCanvas(WebWindowSystem* system, WebWindow* window)
      : WebControl<CanvasCommon>(system, window, Kind::Canvas) {}
  ~WebCanvas() override { dropHandlers(); }

  void userKey(int code) override {
    if (!acceptsInput()) return;
    switch (code) {
      case KeyLeft:
        return reportKey(CanvasKey::Left);
      case KeyRight:
        return reportKey(CanvasKey::Right);
      case KeyHome:
        return reportKey(CanvasKey::Home);
      case KeyEnd:
        return reportKey(CanvasKey::End);
      default:
        return;
    }
  }
  void userPointer(int x, int y) override {
    if (acceptsInput() && visible_) reportPointer({x / 100.0, y / 100.0});
  }

  void setPicture(Picture picture) override {
    if (!alive_) return;
    picture_ = std::move(picture);
    // The page shows the bytes the shared writer saves.
    rcf_js_svg(id_, SvgDocument(picture_).c_str());
  }
  const Picture& picture() const override { return picture_; }

 private:
  Picture picture_;
};

namespace {

// What the program hands in must be of this system: anything else (another backend's window, or an
// application window made by another system) is refused before it is taken for one of ours.
WebApplicationWindow* OwnerOf(ApplicationWindow* owner) {
  if (owner == nullptr) return nullptr;
  auto* own = dynamic_cast<WebApplicationWindow*>(owner);
  if (own == nullptr) {
    throw std::invalid_argument(
        "web window system: the owner is not an application window of its own");
  }
  return own;
}

WebWindow* ParentOf(Window& parent) {
  auto* own = dynamic_cast<WebWindow*>(&parent);
  if (own == nullptr) {
    throw std::invalid_argument("web window system: the parent is not a window of its own");
  }
  return own;
}

}  // namespace

std::unique_ptr<ApplicationWindow> WebWindowSystem::createApplicationWindow() {
  return std::make_unique<WebApplicationWindow>();
}

std::unique_ptr<Window> WebWindowSystem::createWindow(ApplicationWindow* owner) {
  return std::make_unique<WebWindow>(this, OwnerOf(owner));
}

std::unique_ptr<EditControl> WebWindowSystem::createEdit(Window& parent) {
  return std::make_unique<WebEdit>(this, ParentOf(parent));
}

std::unique_ptr<ComboBoxControl> WebWindowSystem::createComboBox(Window& parent, bool editable) {
  return std::make_unique<WebComboBox>(this, ParentOf(parent), editable);
}

std::unique_ptr<StaticControl> WebWindowSystem::createStatic(Window& parent) {
  return std::make_unique<WebStatic>(this, ParentOf(parent));
}

std::unique_ptr<CanvasControl> WebWindowSystem::createCanvas(Window& parent) {
  return std::make_unique<WebCanvas>(this, ParentOf(parent));
}

std::unique_ptr<ButtonControl> WebWindowSystem::createButton(Window& parent) {
  return std::make_unique<WebButton>(this, ParentOf(parent));
}

std::unique_ptr<TableControl> WebWindowSystem::createTable(Window& parent) {
  return MakeWebTable(this, ParentOf(parent));
}

}  // namespace rcf::platform
