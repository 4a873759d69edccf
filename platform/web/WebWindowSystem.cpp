// Windows, edit boxes, lists, static texts, timers and message boxes over the browser's DOM. The
// program's state stays here (texts, items, selection, focus owner); the DOM shows it and sends
// the user's input back. Texts become UTF-8 for the page only at the calls below.
#include "platform/web/WebWindowSystem.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/Picture.h"
#include "platform/Svg.h"
#include "platform/WindowCommon.h"

// The DOM side, in WebDom.js.
// clang-format off
EM_JS(void, rcf_js_create, (int kind, int id, int windowId), {
  const dom = Module['rcfDom'];
  if (kind === 0) dom.createWindow(id, windowId !== 0);
  else if (kind === 1) dom.createEdit(id, windowId);
  else if (kind === 2) dom.createCombo(id, windowId, true);
  else if (kind === 3) dom.createCombo(id, windowId, false);
  else if (kind === 5) dom.createCanvas(id, windowId);
  else if (kind === 6) dom.createButton(id, windowId);
  else dom.createStatic(id, windowId);
});
EM_JS(void, rcf_js_remove, (int id), { Module['rcfDom'].remove(id); });
EM_JS(void, rcf_js_geometry, (int id, int l, int t, int w, int h), {
  Module['rcfDom'].geometry(id, l, t, w, h);
});
EM_JS(void, rcf_js_visible, (int id, int on), { Module['rcfDom'].setVisible(id, on !== 0); });
EM_JS(void, rcf_js_enabled, (int id, int on), { Module['rcfDom'].setEnabled(id, on !== 0); });
EM_JS(void, rcf_js_style, (int id, const char* property, const char* value), {
  Module['rcfDom'].style(id, UTF8ToString(property), UTF8ToString(value));
});
EM_JS(void, rcf_js_class, (int id, const char* name, int on), {
  Module['rcfDom'].setClass(id, UTF8ToString(name), on !== 0);
});
EM_JS(void, rcf_js_tooltip, (int id, const char* text), {
  Module['rcfDom'].setTitleAttribute(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_name, (int id, const char* text), {
  Module['rcfDom'].setName(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_focus, (int id), { Module['rcfDom'].focus(id); });
EM_JS(void, rcf_js_value, (int id, const char* text), {
  Module['rcfDom'].setValue(id, UTF8ToString(text));
});
EM_JS(void, rcf_js_select, (int id, int start, int end), {
  Module['rcfDom'].setSelection(id, start, end);
});
EM_JS(int, rcf_js_selection, (int id, int which), {
  return Module['rcfDom'].selection(id, which);
});
EM_JS(void, rcf_js_field_flag, (int id, const char* name, int value), {
  Module['rcfDom'].setFieldFlag(id, UTF8ToString(name), value);
});
EM_JS(void, rcf_js_items, (int id, const char* joined, int count), {
  Module['rcfDom'].setItems(id, UTF8ToString(joined), count);
});
EM_JS(void, rcf_js_static_text, (int id, const char* text), {
  Module['rcfDom'].setStaticText(id, UTF8ToString(text));
});
EM_JS(int, rcf_js_measure, (const char* face, int height, int style, const char* text, int what), {
  return Module['rcfDom'].measure(UTF8ToString(face), height, style, UTF8ToString(text), what);
});
EM_JS(void, rcf_js_caption, (int id, const char* text, int isMain), {
  Module['rcfDom'].setCaption(id, UTF8ToString(text), isMain !== 0);
});
EM_JS(void, rcf_js_status, (int id, const char* texts, const char* edges, int visible), {
  Module['rcfDom'].setStatus(id, UTF8ToString(texts), UTF8ToString(edges), visible !== 0);
});
EM_JS(void, rcf_js_box, (const char* caption, const char* text, int icon), {
  Module['rcfDom'].showBox(UTF8ToString(caption), UTF8ToString(text), icon);
});
EM_JS(void, rcf_js_dismiss_box, (), { Module['rcfDom'].dismissBox(); });
EM_JS(void, rcf_js_svg, (int id, const char* markup), {
  Module['rcfDom'].setSvg(id, UTF8ToString(markup));
});
EM_JS(void, rcf_js_menu, (int id, const char* joined, int count), {
  Module['rcfDom'].setMenu(id, UTF8ToString(joined), count);
});
EM_JS(void, rcf_js_copy, (const char* text), { Module['rcfDom'].copyText(UTF8ToString(text)); });
EM_JS(void, rcf_js_download, (const char* name, const char* bytes, int size, const char* type), {
  Module['rcfDom'].offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size),
                                 UTF8ToString(type));
});
EM_JS(void, rcf_js_wake, (), { Module['rcfDom'].wake(); });
EM_JS(void, rcf_js_timer, (int id, int milliseconds, int on), {
  Module['rcfDom'].setTimer(id, milliseconds, on !== 0);
});
EM_JS(int, rcf_js_screen, (int which), {
  return which === 0 ? (window.innerWidth || 1024) : (window.innerHeight || 768);
});
// clang-format on

namespace rcf::platform {

namespace {

enum class Kind {
  Window = 0,
  Edit = 1,
  EditableList = 2,
  List = 3,
  Static = 4,
  Canvas = 5,
  Button = 6
};
enum Event {
  EventInput = 1,
  EventChoice = 2,
  EventFocus = 3,
  EventBlur = 4,
  EventTab = 5,
  EventClick = 6,
  EventKey = 7,
  EventBoxClosed = 8,
  EventCommand = 10,
  EventClose = 11,
};
enum KeyCode { KeyUp = 1, KeyDown = 2, KeyEnter = 3, KeyOpen = 4 };

// The page shows UTF-8; what cannot be shown in Windows-1251 arrives as '?'.
std::string Page(std::string_view cp1251) { return ToUtf8(cp1251); }

std::string CssColor(Color color) {
  if ((color & SystemColorBit) != 0) {
    return (color & 0xFFu) == 5 ? "Field" : "ButtonFace";
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu,
                (color >> 16) & 0xFFu);
  return text;
}

std::string CssFace(const Font& font) {
  // The classic Windows faces are rarely installed elsewhere: metric-compatible ones follow.
  std::string face = font.face.empty() ? std::string() : "\"" + Page(font.face) + "\", ";
  return face + "\"Microsoft Sans Serif\", \"Liberation Sans\", Arial, sans-serif";
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return !LessNoCase(a, b) && !LessNoCase(b, a);
}

}  // namespace

class WebWindow;

// What every element of the page has; its window keeps its children through it.
class WebNode {
 public:
  // closable: a top-level window with a close button of its own.
  WebNode(WebWindowSystem* system, WebWindow* window, Kind kind, bool closable = false);
  virtual ~WebNode();
  WebNode(const WebNode&) = delete;
  WebNode& operator=(const WebNode&) = delete;

  virtual Control& control() = 0;
  // The user's input, sent by the page.
  virtual void userInput(std::string_view, int, int) {}
  virtual void userChoice(int) {}
  virtual void choiceReport() {}
  virtual void userKey(int) {}
  virtual void clicked() {}
  virtual void focusGained();
  virtual void focusLost() {}
  // Reached by Tab: a field then selects all of its text, unless part of it is selected.
  virtual void tabbedInto() {}
  virtual void die();
  bool acceptsInput() const { return alive_ && enabled_; }
  void removeDom() {
    if (dom_) rcf_js_remove(id_);
    dom_ = false;
  }

  WebWindowSystem* system_;
  WebWindow* window_;  // null for a top-level window
  int id_;
  bool dom_ = true;
  bool alive_ = true;
  Rect rect_;
  bool visible_ = false;
  bool enabled_ = true;
  bool sunken_ = false;
  std::string accessibleName_;
  bool tabStop_ = false;
  int tabNumber_ = 0;
  Font font_;
  std::function<void()> onDestroyed_;
};

// The Control part every web class shares.
template <class Interface>
class WebControl : public Interface, public WebNode {
 public:
  using WebNode::WebNode;
  Control& control() override { return *this; }
  bool exists() const override { return alive_; }
  void destroy() override {
    if (alive_) die();
  }
  void setOnDestroyed(std::function<void()> handler) override { onDestroyed_ = std::move(handler); }
  void setGeometry(const Rect& rect) override {
    if (!alive_) return;
    rect_ = rect;
    rcf_js_geometry(id_, rect.left, rect.top, rect.width, rect.height);
  }
  Rect geometry() const override { return alive_ ? rect_ : Rect{}; }
  void setVisible(bool visible) override {
    if (!alive_) return;
    visible_ = visible;
    rcf_js_visible(id_, visible);
  }
  bool visible() const override { return alive_ && visible_; }
  void setEnabled(bool enabled) override {
    if (!alive_) return;
    enabled_ = enabled;
    rcf_js_enabled(id_, enabled);
  }
  bool enabled() const override { return alive_ && enabled_; }
  void setBackground(Color color) override {
    if (alive_) rcf_js_style(id_, "background-color", CssColor(color).c_str());
  }
  void setFont(const Font& font) override {
    if (!alive_) return;
    font_ = font;
    const int size = font.height < 0 ? -font.height : font.height > 0 ? font.height * 4 / 5 : 11;
    rcf_js_style(id_, "font-family", CssFace(font).c_str());
    rcf_js_style(id_, "font-size", (std::to_string(size) + "px").c_str());
    rcf_js_style(id_, "font-weight", (font.style & 1) != 0 ? "bold" : "normal");
    rcf_js_style(id_, "font-style", (font.style & 2) != 0 ? "italic" : "normal");
    std::string line = (font.style & 4) != 0 ? "underline" : "";
    if ((font.style & 8) != 0) line += line.empty() ? "line-through" : " line-through";
    rcf_js_style(id_, "text-decoration", line.empty() ? "none" : line.c_str());
    rcf_js_style(id_, "color", CssColor(font.color).c_str());
  }
  void setSunkenEdge(bool on) override {
    if (!alive_) return;
    sunken_ = on;
    rcf_js_class(id_, "rcf-sunken", on);
  }
  bool sunkenEdge() const override { return sunken_; }
  void setToolTip(std::string_view text) override {
    if (alive_) rcf_js_tooltip(id_, Page(text).c_str());
  }
  void setAccessibleName(std::string_view name) override {
    if (!alive_) return;
    accessibleName_ = std::string(name);
    rcf_js_name(id_, Page(name).c_str());
  }
  std::string accessibleName() const override { return alive_ ? accessibleName_ : std::string(); }
  void setTabStop(bool on) override { tabStop_ = on; }
  bool tabStop() const override { return tabStop_; }
  void setTabNumber(int number) override { tabNumber_ = number; }
  int tabNumber() const override { return tabNumber_; }
  void setFocus() override;
  bool hasFocus() const override;
};

// ---- windows ----

class WebApplicationWindow : public ApplicationWindow {
 public:
  ~WebApplicationWindow() override;
  void setTitle(std::string_view text) override { title_ = std::string(text); }
  void setIcon(std::string_view) override {}
  // Never shown: the page is its taskbar entry.
  void setVisible(bool visible) override { visible_ = visible; }
  bool visible() const override { return visible_; }

  std::vector<WebWindow*> windows_;

 private:
  std::string title_;
  bool visible_ = false;
};

class WebWindow : public WebControl<WindowCommon> {
 public:
  // A window of its own has a close button; the application's windows end with the page.
  WebWindow(WebWindowSystem* system, WebApplicationWindow* owner)
      : WebControl<WindowCommon>(system, nullptr, Kind::Window, owner == nullptr), owner_(owner) {
    if (owner_ != nullptr) owner_->windows_.push_back(this);
    if (system_->mainWindow() == nullptr && owner_ != nullptr) system_->setMainWindow(this);
  }
  ~WebWindow() override {
    if (alive_) {
      dropHandlers();
      onDestroyed_ = nullptr;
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
  void setSizeLimitQuery(std::function<void(SizeLimits&)> query) override {
    limits_ = std::move(query);
  }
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
                (key.letter != 0 ? std::string(1, key.letter) : std::string()) + '\x1f' +
                std::to_string(key.modifiers);
    }
    rcf_js_menu(id_, joined.c_str(), static_cast<int>(commands_.size()));
    return true;
  }
  // A menu item picked or its shortcut pressed: the command runs from the event loop.
  void command(int index) {
    if (!alive_ || index < 0 || index >= static_cast<int>(commands_.size())) return;
    const std::function<void()> run = commands_[static_cast<std::size_t>(index)].run;
    if (run) system_->post(run);
  }
  void userClose() {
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
    Rect r = rect;
    if (limits_) {
      SizeLimits limits;
      limits_(limits);
      if (limits.min.width > 0) r.width = std::max(r.width, limits.min.width);
      if (limits.min.height > 0) r.height = std::max(r.height, limits.min.height);
      if (limits.max.width > 0) r.width = std::min(r.width, limits.max.width);
      if (limits.max.height > 0) r.height = std::min(r.height, limits.max.height);
    }
    WebControl<WindowCommon>::setGeometry(r);
  }

  // The children as tab stops; current: the index of `from` among them, -1 when absent.
  std::vector<TabCandidate> tabCandidates(const WebNode* from, int* current = nullptr) const {
    std::vector<TabCandidate> candidates;
    if (current != nullptr) *current = -1;
    for (WebNode* child : children_) {
      if (child == from && current != nullptr) *current = static_cast<int>(candidates.size());
      candidates.push_back({child->tabNumber_, child->alive_ && child->tabStop_ &&
                                                   child->enabled_ && child->visible_});
    }
    return candidates;
  }

  void tab(bool forward) {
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
    if (owner_ == nullptr) return;
    auto& list = owner_->windows_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    owner_ = nullptr;
  }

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
  std::function<void(SizeLimits&)> limits_;
  std::vector<MenuCommand> commands_;
};

WebApplicationWindow::~WebApplicationWindow() {
  // The windows made with it go with it, their controls first.
  const std::vector<WebWindow*> windows = windows_;
  for (WebWindow* window : windows) {
    if (window->alive_) window->die();
    window->detach();
  }
}

// ---- nodes ----

WebNode::WebNode(WebWindowSystem* system, WebWindow* window, Kind kind, bool closable)
    : system_(system), window_(window), id_(system->add(this)) {
  rcf_js_create(static_cast<int>(kind), id_, window != nullptr ? window->id_ : closable ? 1 : 0);
  if (window_ != nullptr) {
    tabNumber_ = static_cast<int>(window_->children_.size());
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
  if (onDestroyed_) {
    auto handler = std::move(onDestroyed_);
    onDestroyed_ = nullptr;
    handler();
  }
}

void WebNode::focusGained() {
  if (window_ != nullptr) window_->focusMovedTo(this);
}

template <class Interface>
void WebControl<Interface>::setFocus() {
  if (!alive_) return;
  if (window_ != nullptr) window_->focusMovedTo(this);
  if (window_ == nullptr || window_->active()) rcf_js_focus(id_);
}

template <class Interface>
bool WebControl<Interface>::hasFocus() const {
  if (!alive_) return false;
  return window_ != nullptr && window_->active() && window_->focused_ == this;
}

// ---- edit boxes ----

class WebEdit : public WebControl<EditControl> {
 public:
  WebEdit(WebWindowSystem* system, WebWindow* window)
      : WebControl<EditControl>(system, window, Kind::Edit) {
    tabStop_ = true;
  }
  ~WebEdit() override { onChange_ = nullptr; }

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
    if (!alive_) return;
    rcf_js_style(id_, "text-align",
                 align == TextAlign::Right    ? "right"
                 : align == TextAlign::Center ? "center"
                                              : "left");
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
  void setOnChange(std::function<void()> handler) override { onChange_ = std::move(handler); }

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
  void changed() {
    if (onChange_) onChange_();
  }

  std::string text_;
  int maxLength_ = MaxEditLength;
  std::function<void()> onChange_;
};

// ---- lists ----

class WebComboBox : public WebControl<ComboBoxControl> {
 public:
  WebComboBox(WebWindowSystem* system, WebWindow* window, bool editable)
      : WebControl<ComboBoxControl>(system, window, editable ? Kind::EditableList : Kind::List),
        editable_(editable) {
    tabStop_ = true;
  }
  ~WebComboBox() override {
    onChoice_ = nullptr;
    onEdit_ = nullptr;
  }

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
    if (editable_ && onEdit_) onEdit_();
  }
  void setSorted(bool on) override { sorted_ = on; }
  void setVisibleItems(int count) override {
    if (alive_) rcf_js_style(id_, "--rcf-visible-items", std::to_string(count).c_str());
  }
  void setOnUserChoice(std::function<void()> handler) override { onChoice_ = std::move(handler); }
  void setOnEditChange(std::function<void()> handler) override { onEdit_ = std::move(handler); }

  void userInput(std::string_view utf8, int, int) override {
    if (!acceptsInput() || !editable_) return;
    field_ = ToCp1251(utf8);
    if (onEdit_) onEdit_();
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
    if (alive_ && onChoice_) onChoice_();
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
  std::function<void()> onChoice_;
  std::function<void()> onEdit_;
};

void WebComboBox::postChoice(int id) {
  WebWindowSystem* system = system_;
  system->post([system, id] { system->choiceReport(id); });
}

// ---- static texts ----

class WebStatic : public WebControl<StaticControl> {
 public:
  WebStatic(WebWindowSystem* system, WebWindow* window)
      : WebControl<StaticControl>(system, window, Kind::Static) {}
  ~WebStatic() override { onClick_ = nullptr; }

  void setText(std::string_view text) override {
    if (!alive_) return;
    text_ = std::string(text);
    rcf_js_static_text(id_, Page(text).c_str());
  }
  std::string text() const override { return alive_ ? text_ : std::string(); }
  void setAlignment(TextAlign align) override {
    if (!alive_) return;
    rcf_js_style(id_, "text-align",
                 align == TextAlign::Right    ? "right"
                 : align == TextAlign::Center ? "center"
                                              : "left");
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
  void setOnClick(std::function<void()> handler) override { onClick_ = std::move(handler); }
  void clicked() override {
    if (acceptsInput() && onClick_) onClick_();
  }

 private:
  std::string text_;
  std::function<void()> onClick_;
};

// ---- buttons ----

class WebButton : public WebControl<ButtonControl> {
 public:
  WebButton(WebWindowSystem* system, WebWindow* window)
      : WebControl<ButtonControl>(system, window, Kind::Button) {
    tabStop_ = true;
  }
  ~WebButton() override { onClick_ = nullptr; }

  void setText(std::string_view text) override {
    if (!alive_) return;
    text_ = std::string(text);
    rcf_js_static_text(id_, Page(text).c_str());
  }
  std::string text() const override { return alive_ ? text_ : std::string(); }
  // The page presses the default button on Enter elsewhere in its window.
  void setDefault(bool on) override {
    if (alive_) rcf_js_class(id_, "rcf-default", on);
  }
  void setOnClick(std::function<void()> handler) override { onClick_ = std::move(handler); }
  // A hidden button cannot be pressed, whatever the page still sends.
  void clicked() override {
    if (acceptsInput() && visible_ && onClick_) onClick_();
  }

 private:
  std::string text_;
  std::function<void()> onClick_;
};

// ---- pictures ----

// The picture as the shared SVG writer writes it: the page shows the bytes that are saved.
class WebCanvas : public WebControl<CanvasControl> {
 public:
  WebCanvas(WebWindowSystem* system, WebWindow* window)
      : WebControl<CanvasControl>(system, window, Kind::Canvas) {}

  void setPicture(Picture picture) override {
    if (!alive_) return;
    picture_ = std::move(picture);
    rcf_js_svg(id_, SvgDocument(picture_).c_str());
  }
  const Picture& picture() const override { return picture_; }

 private:
  Picture picture_;
};

// ---- timers ----

class WebTimer : public Timer {
 public:
  WebTimer(WebWindowSystem& system, std::function<void()> onTick)
      : system_(&system), onTick_(std::move(onTick)), id_(system.addTimer(this)) {}
  ~WebTimer() override {
    rcf_js_timer(id_, 0, 0);
    if (system_ != nullptr) system_->forgetTimer(id_);
  }
  void setInterval(int milliseconds) override {
    interval_ = milliseconds;
    if (enabled_) rcf_js_timer(id_, interval_, 1);
  }
  void setEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    rcf_js_timer(id_, interval_, enabled);
  }
  bool enabled() const override { return enabled_; }
  int interval() const override { return interval_; }
  void tick() {
    if (enabled_) onTick_();
  }
  void systemGone() {
    system_ = nullptr;
    setEnabled(false);
  }

 private:
  WebWindowSystem* system_;
  std::function<void()> onTick_;
  int id_;
  int interval_ = 1000;
  bool enabled_ = false;
};

// ---- the system ----

WebWindowSystem::WebWindowSystem() = default;

WebWindowSystem::~WebWindowSystem() {
  for (auto& [id, timer] : timers_) timer->systemGone();
  for (auto& [id, node] : nodes_) node->system_ = nullptr;
}

Size WebWindowSystem::screenSize() { return {rcf_js_screen(0), rcf_js_screen(1)}; }

void WebWindowSystem::showMessageBox(const MessageBoxRequest& request) {
  if (whileBoxOpen_) {
    // The scripted user answers each box as it opens, over any box already open.
    const auto hook = whileBoxOpen_;
    const std::string caption = request.caption.empty() ? "Error" : Page(request.caption);
    rcf_js_box(caption.c_str(), Page(request.text).c_str(), 0);
    hook(request);
    rcf_js_dismiss_box();
    return;
  }
  boxes_.push_back(request);
  if (boxes_.size() == 1) openNextBox();
}

void WebWindowSystem::post(std::function<void()> f) {
  posted_.push_back(std::move(f));
  if (posted_.size() == 1) rcf_js_wake();
}

void WebWindowSystem::processPosted() {
  guarded([this] {
    while (!posted_.empty()) {
      auto f = std::move(posted_.front());
      posted_.erase(posted_.begin());
      f();
    }
  });
}

void WebWindowSystem::choiceReport(int id) {
  const auto found = nodes_.find(id);
  if (found != nodes_.end()) found->second->choiceReport();
}

int WebWindowSystem::DomId(const Control& control) {
  const auto* node = dynamic_cast<const WebNode*>(&control);
  return node != nullptr && node->alive_ ? node->id_ : 0;
}

void WebWindowSystem::openNextBox() {
  const MessageBoxRequest& box = boxes_.front();
  // The desktop's caption for a box that names none.
  const std::string caption = box.caption.empty() ? "Error" : Page(box.caption);
  rcf_js_box(caption.c_str(), Page(box.text).c_str(), box.icon == MessageIcon::Error ? 1 : 0);
}

std::unique_ptr<Timer> WebWindowSystem::createTimer(std::function<void()> onTick) {
  return std::make_unique<WebTimer>(*this, std::move(onTick));
}

std::unique_ptr<ApplicationWindow> WebWindowSystem::createApplicationWindow() {
  return std::make_unique<WebApplicationWindow>();
}

std::unique_ptr<Window> WebWindowSystem::createWindow(ApplicationWindow* owner) {
  return std::make_unique<WebWindow>(this, static_cast<WebApplicationWindow*>(owner));
}

std::unique_ptr<EditControl> WebWindowSystem::createEdit(Window& parent) {
  return std::make_unique<WebEdit>(this, &static_cast<WebWindow&>(parent));
}

std::unique_ptr<ComboBoxControl> WebWindowSystem::createComboBox(Window& parent, bool editable) {
  return std::make_unique<WebComboBox>(this, &static_cast<WebWindow&>(parent), editable);
}

std::unique_ptr<StaticControl> WebWindowSystem::createStatic(Window& parent) {
  return std::make_unique<WebStatic>(this, &static_cast<WebWindow&>(parent));
}

std::unique_ptr<CanvasControl> WebWindowSystem::createCanvas(Window& parent) {
  return std::make_unique<WebCanvas>(this, &static_cast<WebWindow&>(parent));
}

std::unique_ptr<ButtonControl> WebWindowSystem::createButton(Window& parent) {
  return std::make_unique<WebButton>(this, &static_cast<WebWindow&>(parent));
}

namespace {

std::string MediaType(std::string_view name) {
  if (name.ends_with(".svg")) return "image/svg+xml";
  if (name.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

}  // namespace

std::string WebWindowSystem::askSavePath(const SaveFileRequest& request) {
  // A page cannot wait for an answer: the file goes into the program's own memory under the
  // suggested name and, once the program has written it, to the browser as a download, where the
  // browser's own download handling asks or tells the user where it goes.
  std::string name =
      request.suggestedName.empty() ? std::string("rcfilter") : request.suggestedName;
  if (name.find('.') == std::string::npos && !request.types.empty()) {
    name += "." + request.types.front().second;
  }
  std::string path = "/tmp/save" + std::to_string(++saves_) + "-" + name;
  post([path, name] {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // nothing written: nothing to offer
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::remove(path.c_str());
    rcf_js_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                    MediaType(name).c_str());
  });
  return path;
}

bool WebWindowSystem::setClipboardText(std::string_view utf8) {
  clipboard_ = std::string(utf8);
  rcf_js_copy(clipboard_.c_str());
  return true;
}

void WebWindowSystem::quit() {
  quit_ = true;
  for (auto& [id, timer] : timers_) timer->setEnabled(false);
  for (auto& [id, node] : nodes_) {
    if (node->window_ == nullptr && node->alive_) node->control().setVisible(false);
  }
}

int WebWindowSystem::add(WebNode* node) {
  const int id = nextId_++;
  nodes_[id] = node;
  return id;
}

void WebWindowSystem::forget(int id) { nodes_.erase(id); }

int WebWindowSystem::addTimer(WebTimer* timer) {
  const int id = nextId_++;
  timers_[id] = timer;
  return id;
}

void WebWindowSystem::forgetTimer(int id) { timers_.erase(id); }

template <class F>
void WebWindowSystem::guarded(F&& f) {
  if (failed_) return;
  try {
    f();
  } catch (...) {
    failed_ = true;
    for (auto& [id, timer] : timers_) timer->setEnabled(false);
    if (onFailure_) {
      onFailure_(std::current_exception());
    } else {
      MessageBoxRequest box;
      box.icon = MessageIcon::Error;
      try {
        throw;
      } catch (const std::exception& e) {
        box.text = e.what();
      } catch (...) {
        box.text = "unknown exception";
      }
      showMessageBox(box);
    }
  }
}

void WebWindowSystem::event(int id, int kind, std::string_view utf8, int a, int b) {
  if (kind == EventBoxClosed) {
    if (!boxes_.empty()) boxes_.erase(boxes_.begin());
    if (!boxes_.empty()) openNextBox();
    return;
  }
  if (quit_) return;
  guarded([&] {
    const auto found = nodes_.find(id);
    if (found == nodes_.end()) return;
    WebNode* node = found->second;
    switch (kind) {
      case EventInput:
        node->userInput(utf8, a, b);
        break;
      case EventChoice:
        node->userChoice(a);
        break;
      case EventKey:
        node->userKey(a);
        break;
      case EventFocus:
        node->focusGained();
        break;
      case EventBlur:
        node->focusLost();
        break;
      case EventTab:
        if (node->window_ == nullptr) static_cast<WebWindow*>(node)->tab(a == 0);
        break;
      case EventClick:
        node->clicked();
        break;
      case EventCommand:
        if (node->window_ == nullptr) static_cast<WebWindow*>(node)->command(a);
        break;
      case EventClose:
        if (node->window_ == nullptr) static_cast<WebWindow*>(node)->userClose();
        break;
      default:
        break;
    }
  });
}

void WebWindowSystem::tick(int timerId) {
  if (quit_) return;
  guarded([&] {
    const auto found = timers_.find(timerId);
    if (found != timers_.end()) found->second->tick();
  });
}

}  // namespace rcf::platform

namespace {
rcf::platform::WebWindowSystem* EventTarget() {
  return rcf::platform::HasCurrent()
             ? dynamic_cast<rcf::platform::WebWindowSystem*>(&rcf::platform::Current())
             : nullptr;
}
}  // namespace

// The page's entries into the program.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rcf_web_event(int id, int kind, const char* utf8, int a, int b) {
  if (auto* system = EventTarget()) system->event(id, kind, utf8 != nullptr ? utf8 : "", a, b);
}

EMSCRIPTEN_KEEPALIVE void rcf_web_timer(int id) {
  if (auto* system = EventTarget()) system->tick(id);
}

EMSCRIPTEN_KEEPALIVE void rcf_web_flush() {
  if (auto* system = EventTarget()) system->processPosted();
}

}  // extern "C"
