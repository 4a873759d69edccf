// The table control on the page: a <table role="grid"> whose rows, selection and column widths
// the program keeps here; the page (WebTable.js) shows them and sends the user's keys and clicks.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/web/WebControl.h"

// clang-format off
EM_JS(void, rcf_js_table_columns, (int id, const char* joined, const char* aligns), {
  Module['rcfTable'].setColumns(id, UTF8ToString(joined), UTF8ToString(aligns));
});
EM_JS(void, rcf_js_table_rows, (int id, const char* joined, int count), {
  Module['rcfTable'].setRows(id, UTF8ToString(joined), count);
});
EM_JS(void, rcf_js_table_select, (int id, int row), { Module['rcfTable'].select(id, row); });
EM_JS(void, rcf_js_table_widths, (int id, const char* widths), {
  Module['rcfTable'].setWidths(id, UTF8ToString(widths));
});
EM_JS(int, rcf_js_table_page, (int id), { return Module['rcfTable'].pageRows(id); });
// clang-format on

namespace rcf::platform {

namespace {

// Space on both sides of a column's widest text, as the page pads its cells.
constexpr int CellMargin = 14;
// Between the cells of a row and between rows, in the texts handed to the page.
constexpr char CellSeparator = '\x1f', RowSeparator = '\x1e';

class WebTable final : public WebControl<TableCommon> {
 public:
  WebTable(WebWindowSystem* system, WebWindow* window)
      : WebControl<TableCommon>(system, window, Kind::Table) {
    tabStop_ = true;
    setFont(Font{});  // the page's cells in the font the columns are measured in
  }
  ~WebTable() override { dropHandlers(); }

  void setColumns(const std::vector<TableColumn>& columns) override {
    if (!alive_) return;
    columns_ = columns;
    rows_.clear();
    current_ = -1;
    std::string joined, aligns;
    for (const TableColumn& c : columns_) {
      if (!joined.empty() || !aligns.empty()) joined += CellSeparator;
      joined += Page(c.header);
      aligns += c.align == TextAlign::Right ? 'R' : c.align == TextAlign::Center ? 'C' : 'L';
    }
    rcf_js_table_columns(id_, joined.c_str(), aligns.c_str());
    fit();
  }
  int columnCount() const override { return alive_ ? static_cast<int>(columns_.size()) : 0; }
  std::string headerText(int column) const override {
    if (!alive_ || column < 0 || column >= columnCount()) return {};
    return columns_[static_cast<std::size_t>(column)].header;
  }
  void setRows(const std::vector<std::vector<std::string>>& rows) override {
    if (!alive_) return;
    rows_ = rows;
    current_ = -1;
    std::string joined;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      rows_[r].resize(columns_.size());
      if (r > 0) joined += RowSeparator;
      for (std::size_t c = 0; c < rows_[r].size(); ++c) {
        if (c > 0) joined += CellSeparator;
        joined += Page(rows_[r][c]);
      }
    }
    rcf_js_table_rows(id_, joined.c_str(), static_cast<int>(rows_.size()));
    fit();
  }
  int rowCount() const override { return alive_ ? static_cast<int>(rows_.size()) : 0; }
  std::string cellText(int row, int column) const override {
    if (!alive_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  int currentRow() const override { return alive_ ? current_ : -1; }
  void setCurrentRow(int row) override {
    if (!alive_) return;
    current_ = row >= 0 && row < rowCount() ? row : -1;
    rcf_js_table_select(id_, current_);
  }
  int columnWidth(int column) const override {
    if (!alive_ || column < 0 || column >= static_cast<int>(widths_.size())) return 0;
    return widths_[static_cast<std::size_t>(column)];
  }
  void setFont(const Font& font) override {
    WebControl<TableCommon>::setFont(font);
    fit();
  }

  // A click on a row.
  void userChoice(int row) override {
    if (!acceptsInput() || !visible_) return;
    takeFocus();
    move(row);
  }
  void userKey(int code) override {
    if (!acceptsInput()) return;
    const int count = rowCount();
    switch (code) {
      case KeyUp:
        return move(current_ < 0 ? 0 : current_ - 1);
      case KeyDown:
        return move(current_ + 1);
      case KeyHome:
        return move(0);
      case KeyEnd:
        return move(count - 1);
      case KeyPageUp:
        return move(PagedRow(current_, count, rcf_js_table_page(id_), false));
      case KeyPageDown:
        return move(PagedRow(current_, count, rcf_js_table_page(id_), true));
      case KeyEnter:
        if (current_ >= 0) reportActivate();
        return;
      case KeyCopy: {
        const std::string text = selectedRowText();
        if (!text.empty()) system_->setClipboardText(ToUtf8(text));
        return;
      }
      default:
        return;
    }
  }

 private:
  // A user's move within the rows; one outside them, or onto the same row, does nothing.
  void move(int row) {
    if (row < 0 || row >= rowCount() || row == current_) return;
    current_ = row;
    rcf_js_table_select(id_, row);
    reportSelectionChange();
  }
  // Each column as wide as its widest text, header included, in the table's font.
  void fit() {
    if (!alive_) return;
    const std::string face = CssFace(font_);
    const auto width = [&](const std::string& text) {
      return rcf_js_measure(face.c_str(), font_.height, font_.style, Page(text).c_str(), 0);
    };
    widths_.assign(columns_.size(), 0);
    std::string csv;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      int widest = width(columns_[c].header);
      for (const auto& row : rows_) widest = std::max(widest, width(row[c]));
      widths_[c] = widest + CellMargin;
      csv += (c > 0 ? "," : "") + std::to_string(widths_[c]);
    }
    rcf_js_table_widths(id_, csv.c_str());
  }

  std::vector<TableColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<int> widths_;
  int current_ = -1;
};

}  // namespace

std::unique_ptr<TableControl> MakeWebTable(WebWindowSystem* system, WebWindow* window) {
  return std::make_unique<WebTable>(system, window);
}

}  // namespace rcf::platform
