// What every backend's control keeps alike: tab stop and number, the accessible name, the sunken
// edge, the destroyed handler and the handlers of each kind of control, under the rule that a
// destroyed control ignores calls and answers empty. A backend adds only how its toolkit shows it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Picture.h"
#include "platform/WindowSystem.h"

namespace rcf::platform {

template <class Interface, class Node>
class ControlCommon;

// The state half: a plain base of each backend's node, so that a window reads and numbers its
// children's tab stops through its own node type, and its node constructor can do so before the
// interface half is complete.
class ControlState {
 public:
  ControlState() = default;
  virtual ~ControlState() = default;
  ControlState(const ControlState&) = delete;
  ControlState& operator=(const ControlState&) = delete;

  virtual Control& control() = 0;

  // As kept, whether the control is alive or not: for the window's own bookkeeping.
  bool keptTabStop() const { return tabStop_; }
  int keptTabNumber() const { return tabNumber_; }
  void numberTab(int number) { tabNumber_ = number; }
  const std::string& keptAccessibleName() const { return accessibleName_; }
  bool keptSunkenEdge() const { return sunken_; }

 protected:
  // How the toolkit shows a setting once it is kept; a backend that only keeps it needs nothing.
  virtual void showSunkenEdge(bool /*on*/) {}
  virtual void showAccessibleName(std::string_view /*name*/) {}
  virtual void showTabStop(bool /*on*/) {}

  // The one report of the control's end. The handler may delete the control: nothing of it is
  // touched after the call.
  void reportDestroyed() {
    auto handler = std::move(onDestroyed_);
    onDestroyed_ = nullptr;
    if (handler) handler();
  }
  // An end the program brought about itself (its handle released) reports nothing.
  void dropDestroyedHandler() { onDestroyed_ = nullptr; }

  // Controls that take the focus by default (edits, lists, buttons) set this in their constructor.
  bool tabStop_ = false;

 private:
  template <class, class>
  friend class ControlCommon;
  int tabNumber_ = 0;
  bool sunken_ = false;
  std::string accessibleName_;
  std::function<void()> onDestroyed_;
};

// The interface half: Interface is a control interface of WindowSystem.h (or one of the handler
// bases below), Node the backend's node, which derives from ControlState and answers exists().
template <class Interface, class Node>
class ControlCommon : public Interface, public Node {
 public:
  using Node::Node;

  Control& control() override { return *this; }
  void setOnDestroyed(std::function<void()> handler) override {
    this->onDestroyed_ = std::move(handler);
  }
  void setSunkenEdge(bool on) override {
    if (!this->exists()) return;
    this->sunken_ = on;
    this->showSunkenEdge(on);
  }
  bool sunkenEdge() const override { return this->exists() && this->sunken_; }
  void setAccessibleName(std::string_view name) override {
    if (!this->exists()) return;
    this->accessibleName_ = std::string(name);
    this->showAccessibleName(name);
  }
  std::string accessibleName() const override {
    return this->exists() ? this->accessibleName_ : std::string();
  }
  void setTabStop(bool on) override {
    if (!this->exists()) return;
    this->tabStop_ = on;
    this->showTabStop(on);
  }
  bool tabStop() const override { return this->exists() && this->tabStop_; }
  void setTabNumber(int number) override {
    if (this->exists()) this->tabNumber_ = number;
  }
  int tabNumber() const override { return this->exists() ? this->tabNumber_ : 0; }
};

// The handlers of each kind of control, kept alike; the backend decides when to report. A new
// kind of control gets its class here (its interface and handler slots), and in each backend one
// class on that backend's control template over it, holding only the toolkit's side.

class EditCommon : public EditControl {
 public:
  void setOnChange(std::function<void()> handler) override { onChange_ = std::move(handler); }

 protected:
  void reportChange() const {
    if (onChange_) onChange_();
  }
  void dropHandlers() { onChange_ = nullptr; }

 private:
  std::function<void()> onChange_;
};

class ComboBoxCommon : public ComboBoxControl {
 public:
  void setOnUserChoice(std::function<void()> handler) override { onChoice_ = std::move(handler); }
  void setOnEditChange(std::function<void()> handler) override { onEdit_ = std::move(handler); }

 protected:
  void reportChoice() const {
    if (onChoice_) onChoice_();
  }
  void reportEditChange() const {
    if (onEdit_) onEdit_();
  }
  void dropHandlers() {
    onChoice_ = nullptr;
    onEdit_ = nullptr;
  }

 private:
  std::function<void()> onChoice_;
  std::function<void()> onEdit_;
};

// A static text's click and a button's press: the one handler of a control that is clicked.
template <class Interface>
class ClickableCommon : public Interface {
 public:
  void setOnClick(std::function<void()> handler) override { onClick_ = std::move(handler); }

 protected:
  bool hasClickHandler() const { return static_cast<bool>(onClick_); }
  void reportClick() const {
    const auto handler = onClick_;  // the handler may destroy the control
    if (handler) handler();
  }
  void dropHandlers() { onClick_ = nullptr; }

 private:
  std::function<void()> onClick_;
};

// A table's reports of the user's moves of its selection and of the row activated; and the one
// text Ctrl+C copies, the same on every backend.
class TableCommon : public TableControl {
 public:
  void setOnSelectionChange(std::function<void()> handler) override {
    onSelection_ = std::move(handler);
  }
  void setOnActivate(std::function<void()> handler) override { onActivate_ = std::move(handler); }

 protected:
  void reportSelectionChange() const {
    const auto handler = onSelection_;  // the handler may destroy the control
    if (handler) handler();
  }
  void reportActivate() const {
    const auto handler = onActivate_;
    if (handler) handler();
  }
  void dropHandlers() {
    onSelection_ = nullptr;
    onActivate_ = nullptr;
  }
  // The selected row's cells joined by tabs (Windows-1251); empty when none is selected.
  std::string selectedRowText() const {
    const int row = currentRow();
    if (row < 0) return {};
    std::string text;
    for (int c = 0; c < columnCount(); ++c) {
      if (c > 0) text += '\t';
      text += cellText(row, c);
    }
    return text;
  }
  // Where a page key moves the selection from `row` among `count` rows, a page being `page` rows.
  static int PagedRow(int row, int count, int page, bool down) {
    if (count == 0) return -1;
    const int step = page > 1 ? page - 1 : 1;
    const int next = row < 0 ? 0 : (down ? row + step : row - step);
    return next < 0 ? 0 : (next >= count ? count - 1 : next);
  }

 private:
  std::function<void()> onSelection_;
  std::function<void()> onActivate_;
};

// A canvas's reports of the pointer and of its keys.
class CanvasCommon : public CanvasControl {
 public:
  void setOnPointer(std::function<void(PicturePoint)> handler) override {
    onPointer_ = std::move(handler);
  }
  void setOnKey(std::function<void(CanvasKey)> handler) override { onKey_ = std::move(handler); }

 protected:
  void reportPointer(PicturePoint at) const {
    const auto handler = onPointer_;  // the handler may destroy the control
    if (handler) handler(at);
  }
  void reportKey(CanvasKey key) const {
    const auto handler = onKey_;
    if (handler) handler(key);
  }
  void dropHandlers() {
    onPointer_ = nullptr;
    onKey_ = nullptr;
  }

 private:
  std::function<void(PicturePoint)> onPointer_;
  std::function<void(CanvasKey)> onKey_;
};

using StaticCommon = ClickableCommon<StaticControl>;
using ButtonCommon = ClickableCommon<ButtonControl>;

}  // namespace rcf::platform
