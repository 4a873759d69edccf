// What every backend's control keeps alike: tab stop and number, the accessible name, the sunken
// edge, the destroyed handler, the handlers of each kind of control and a table's rows, under the
// rule that a destroyed control ignores calls and answers empty. A backend adds how it shows them.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"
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
  void reportClick() const {
    const auto handler = onClick_;  // the handler may destroy the control
    if (handler) handler();
  }
  void dropHandlers() { onClick_ = nullptr; }

 private:
  std::function<void()> onClick_;
};

// A table's model, the same on every backend: its columns, its rows and the selected row; the
// user's moves of the selection and their reports, Enter's activation and the text Ctrl+C copies.
// A backend shows what the model keeps; each of its show calls comes after the model has changed,
// under the rule that the program's changes report nothing.
class TableCommon : public TableControl {
 public:
  // The keys a table takes from the user, with no modifier held.
  enum class TableKey { Up, Down, Home, End, PageUp, PageDown, Enter };

  void setColumns(const std::vector<TableColumn>& columns) override {
    if (!exists()) return;
    columns_ = columns;
    rows_.clear();
    current_ = -1;
    showColumns();
  }
  int columnCount() const override { return exists() ? static_cast<int>(columns_.size()) : 0; }
  std::string headerText(int column) const override {
    if (column < 0 || column >= columnCount()) return {};
    return columns_[static_cast<std::size_t>(column)].header;
  }
  void setRows(const std::vector<std::vector<std::string>>& rows) override {
    if (!exists()) return;
    rows_ = rows;
    for (auto& row : rows_) row.resize(columns_.size());
    current_ = -1;
    showRows();
  }
  int rowCount() const override { return exists() ? static_cast<int>(rows_.size()) : 0; }
  std::string cellText(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  int currentRow() const override { return exists() ? current_ : -1; }
  void setCurrentRow(int row) override {
    if (!exists()) return;
    current_ = row >= 0 && row < rowCount() ? row : -1;
    showSelection(current_);
  }
  void setOnSelectionChange(std::function<void()> handler) override {
    onSelection_ = std::move(handler);
  }
  void setOnActivate(std::function<void()> handler) override { onActivate_ = std::move(handler); }

 protected:
  // The headers, with no rows under them.
  virtual void showColumns() = 0;
  // The rows, none of them selected.
  virtual void showRows() = 0;
  // The selected row; -1 shows none.
  virtual void showSelection(int row) = 0;

  const std::vector<TableColumn>& columns() const { return columns_; }
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }

  // A key the user pressed in the table, whose page shows `page` rows. Page Up and Page Down move
  // a row less than a page, so that the row they leave stays in sight.
  void takeKey(TableKey key, int page) {
    const int count = rowCount(), step = page > 1 ? page - 1 : 1;
    switch (key) {
      case TableKey::Up:
        return userSelect(current_ < 0 ? 0 : current_ - 1);
      case TableKey::Down:
        return userSelect(current_ + 1);
      case TableKey::Home:
        return userSelect(0);
      case TableKey::End:
        return userSelect(count - 1);
      case TableKey::PageUp:
        return userSelect(current_ < 0 ? 0 : std::max(current_ - step, 0));
      case TableKey::PageDown:
        return userSelect(current_ < 0 ? 0 : std::min(current_ + step, count - 1));
      case TableKey::Enter:
        return userActivate();
    }
  }
  // The user's choice of a row, by a key or a click: kept, shown, then reported once. A row outside
  // the table, or the one already selected, changes nothing.
  void userSelect(int row) {
    if (row < 0 || row >= rowCount() || row == current_) return;
    current_ = row;
    showSelection(row);
    reportSelectionChange();
  }
  // A selection the toolkit has already shown by itself (a list view's own moves): kept, and a new
  // row reported once.
  void selectedByToolkit(int row) {
    if (row == current_) return;
    current_ = row;
    if (row >= 0) reportSelectionChange();
  }
  // Enter or a double-click on the selected row.
  void userActivate() const {
    if (current_ < 0) return;
    const auto handler = onActivate_;  // the handler may destroy the control
    if (handler) handler();
  }
  // Ctrl+C: the selected row's cells joined by tabs, on the clipboard; nothing when none is
  // selected.
  void copySelectedRow(WindowSystem& system) const {
    const int row = currentRow();
    if (row < 0) return;
    std::string text;
    for (int c = 0; c < columnCount(); ++c) {
      if (c > 0) text += '\t';
      text += cellText(row, c);
    }
    if (!text.empty()) system.setClipboardText(ToUtf8(text));
  }
  void dropHandlers() {
    onSelection_ = nullptr;
    onActivate_ = nullptr;
  }

 private:
  void reportSelectionChange() const {
    const auto handler = onSelection_;  // the handler may destroy the control
    if (handler) handler();
  }

  std::vector<TableColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  int current_ = -1;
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
