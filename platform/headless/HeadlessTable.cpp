// The in-memory table: rows under headers, one selected, moved by the keys and the mouse as a
// list view moves it; the column widths follow the headless text metrics.
#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

namespace {
// The text metrics of HeadlessStatic: a character (h + 1) / 2 wide, a line h + (h + 3) / 4 high.
int CharacterHeight(const Font& font) {
  const int h = font.height < 0 ? -font.height : font.height > 0 ? font.height * 4 / 5 : 11;
  return std::max(h, 1);
}
// Space on both sides of a column's widest text.
constexpr int CellMargin = 12;
}  // namespace

HeadlessTable::HeadlessTable(HeadlessWindowSystem* system, HeadlessWindow* window)
    : HeadlessControl<TableCommon>(system, window) {
  tabStop_ = true;
}

void HeadlessTable::setColumns(const std::vector<TableColumn>& columns) {
  if (!alive_) return;
  columns_ = columns;
  rows_.clear();
  current_ = -1;
}

std::string HeadlessTable::headerText(int column) const {
  if (!alive_ || column < 0 || column >= columnCount()) return {};
  return columns_[static_cast<std::size_t>(column)].header;
}

TextAlign HeadlessTable::alignment(int column) const {
  if (column < 0 || column >= columnCount()) return TextAlign::Left;
  return columns_[static_cast<std::size_t>(column)].align;
}

void HeadlessTable::setRows(const std::vector<std::vector<std::string>>& rows) {
  if (!alive_) return;
  rows_ = rows;
  for (auto& row : rows_) row.resize(columns_.size());
  current_ = -1;
}

std::string HeadlessTable::cellText(int row, int column) const {
  if (!alive_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void HeadlessTable::setCurrentRow(int row) {
  if (alive_) current_ = row >= 0 && row < rowCount() ? row : -1;
}

int HeadlessTable::columnWidth(int column) const {
  if (!alive_ || column < 0 || column >= columnCount()) return 0;
  const int h = CharacterHeight(font_);
  std::size_t widest = columns_[static_cast<std::size_t>(column)].header.size();
  for (const auto& row : rows_)
    widest = std::max(widest, row[static_cast<std::size_t>(column)].size());
  return static_cast<int>(widest) * ((h + 1) / 2) + CellMargin;
}

int HeadlessTable::rowHeight() const {
  const int h = CharacterHeight(font_);
  return h + (h + 3) / 4 + 4;
}

void HeadlessTable::userSelect(int row) {
  if (row < 0 || row >= rowCount() || row == current_) return;
  current_ = row;
  reportSelectionChange();
}

void HeadlessTable::key(Key key, unsigned modifiers) {
  if (!acceptsInput()) return;
  if ((modifiers & (ControlModifier | AltModifier)) != 0) return HeadlessNode::key(key, modifiers);
  const int page = std::max(1, (rect_.height - rowHeight()) / rowHeight());
  switch (key) {
    case Key::Up:
      return userSelect(current_ < 0 ? 0 : current_ - 1);
    case Key::Down:
      return userSelect(current_ + 1);
    case Key::Home:
      return userSelect(0);
    case Key::End:
      return userSelect(rowCount() - 1);
    case Key::PageUp:
      return userSelect(PagedRow(current_, rowCount(), page, false));
    case Key::PageDown:
      return userSelect(PagedRow(current_, rowCount(), page, true));
    case Key::Enter:
      // The table keeps Enter: it activates the selected row, not the window's default button.
      if (current_ >= 0) reportActivate();
      return;
    default:
      HeadlessNode::key(key, modifiers);
  }
}

void HeadlessTable::chord(char letter, unsigned modifiers) {
  if (!acceptsInput() || letter != 'C' || modifiers != ControlModifier) return;
  const std::string text = selectedRowText();
  if (!text.empty()) system_->setClipboardText(ToUtf8(text));
}

void HeadlessTable::clickRow(int row, bool twice) {
  if (!acceptsInput() || !visible_ || row < 0 || row >= rowCount()) return;
  control().setFocus();
  userSelect(row);
  if (twice && current_ == row) reportActivate();
}

}  // namespace rcf::platform
