// The in-memory table: the common model's rows under headers, one selected, moved by the keys and
// the mouse as a list view moves it; the column widths follow the headless text metrics.
#include <algorithm>

#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

namespace {
// Space on both sides of a column's widest text.
constexpr int CellMargin = 12;

// The keys the table keeps. Enter activates the selected row, not the window's default button.
using TableKey = TableCommon::TableKey;
constexpr struct {
  Key key;
  TableKey taken;
} TableKeys[] = {{Key::Up, TableKey::Up},         {Key::Down, TableKey::Down},
                 {Key::Home, TableKey::Home},     {Key::End, TableKey::End},
                 {Key::PageUp, TableKey::PageUp}, {Key::PageDown, TableKey::PageDown},
                 {Key::Enter, TableKey::Enter}};
}  // namespace

HeadlessTable::HeadlessTable(HeadlessWindowSystem* system, HeadlessWindow* window)
    : HeadlessControl<TableCommon>(system, window) {
  tabStop_ = true;
}

TextAlign HeadlessTable::alignment(int column) const {
  if (column < 0 || column >= columnCount()) return TextAlign::Left;
  return columns()[static_cast<std::size_t>(column)].align;
}

int HeadlessTable::columnWidth(int column) const {
  if (column < 0 || column >= columnCount()) return 0;
  int widest = HeadlessTextSize(font_, headerText(column)).width;
  for (const auto& row : rows()) {
    widest = std::max(widest, HeadlessTextSize(font_, row[static_cast<std::size_t>(column)]).width);
  }
  return widest + CellMargin;
}

int HeadlessTable::rowHeight() const { return HeadlessTextSize(font_, "").height + 4; }

void HeadlessTable::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  if ((modifiers & (ControlModifier | AltModifier)) != 0) return HeadlessNode::key(key, modifiers);
  const int page = std::max(1, (rect_.height - rowHeight()) / rowHeight());
  for (const auto& [pressed, taken] : TableKeys) {
    if (pressed == key) return takeKey(taken, page);
  }
  HeadlessNode::key(key, modifiers);
}

void HeadlessTable::chord(char letter, unsigned modifiers) {
  if (acceptsInput() && letter == 'C' && modifiers == ControlModifier) copySelectedRow(*system_);
}

void HeadlessTable::clickRow(int row, bool twice) {
  if (!acceptsInput() || !visible_ || row < 0 || row >= rowCount()) return;
  control().setFocus();
  userSelect(row);
  if (twice && currentRow() == row) userActivate();
}

}  // namespace rcf::platform
