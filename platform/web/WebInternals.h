// Inside of the web window system, shared by its source files only: the page elements' kinds,
// the events the page sends, and what every element and timer of the program keeps.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ControlCommon.h"
#include "platform/WindowSystem.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebWindowSystem.h"

namespace rcf::platform {

// As WebDom.js knows them.
enum class Kind {
  Window = 0,
  Edit = 1,
  EditableList = 2,
  List = 3,
  Static = 4,
  Canvas = 5,
  Button = 6,
  Table = 7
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
  EventPointer = 12,
};
enum KeyCode {
  KeyUp = 1,
  KeyDown = 2,
  KeyEnter = 3,
  KeyOpen = 4,
  KeyHome = 5,
  KeyEnd = 6,
  KeyPageUp = 7,
  KeyPageDown = 8,
  KeyCopy = 9,
  KeyLeft = 10,
  KeyRight = 11
};

// What every element of the page has; its window keeps its children through it.
class WebNode : public ControlState {
 public:
  // closable: a top-level window with a close button of its own.
  WebNode(WebWindowSystem* system, WebWindow* window, Kind kind, bool closable = false);
  ~WebNode() override;

  // The user's input, sent by the page.
  virtual void userInput(std::string_view, int, int) {}
  virtual void userChoice(int) {}
  virtual void choiceReport() {}
  virtual void userKey(int) {}
  // The pointer pressed or dragged at a point, in hundredths of a pixel of what the element shows.
  virtual void userPointer(int, int) {}
  virtual void clicked() {}
  virtual void focusGained();
  virtual void focusLost() {}
  // Reached by Tab: a field then selects all of its text, unless part of it is selected.
  virtual void tabbedInto() {}
  // A top-level window's own events: Tab pressed in it (forward unless Shift+Tab), a menu item
  // picked or its shortcut pressed, its close button clicked.
  virtual void tab(bool /*forward*/) {}
  virtual void command(int /*index*/) {}
  virtual void userClose() {}
  virtual void die();
  bool acceptsInput() const { return alive_ && enabled_; }
  // The program gives the element the focus; whether it has it, in the active window.
  void takeFocus();
  bool holdsFocus() const;
  // The text's alignment in an edit box or a static text.
  void showAlignment(TextAlign align);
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
  Font font_;

 protected:
  void showSunkenEdge(bool on) override;
  void showAccessibleName(std::string_view name) override;
};

// A timer on the browser's own, known to the page by its id.
class WebTimer : public Timer {
 public:
  WebTimer(WebWindowSystem& system, std::function<void()> onTick);
  ~WebTimer() override;
  void setInterval(int milliseconds) override;
  void setEnabled(bool enabled) override;
  bool enabled() const override { return enabled_; }
  int interval() const override { return interval_; }
  void tick();
  void systemGone();

 private:
  WebWindowSystem* system_;
  std::function<void()> onTick_;
  int id_;
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace rcf::platform
