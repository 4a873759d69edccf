// The table control on the page: a <table role="grid"> showing the common model's rows and
// selection, with the column widths kept here; the page (WebTable.js) sends the user's keys and
// clicks.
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

// The keys the page sends for the table, and what each does in it.
using TableKey = TableCommon::TableKey;
constexpr struct {
  int code;
  TableKey taken;
} TableKeys[] = {{KeyUp, TableKey::Up},         {KeyDown, TableKey::Down},
                 {KeyHome, TableKey::Home},     {KeyEnd, TableKey::End},
                 {KeyPageUp, TableKey::PageUp}, {KeyPageDown, TableKey::PageDown},
                 {KeyEnter, TableKey::Enter}};

class WebTable final : public WebControl<TableCommon> {
 public:
  WebTable(WebWindowSystem* system, WebWindow* window)
      : WebControl<TableCommon>(system, window, Kind::Table) {
    tabStop_ = true;
    setFont(Font{});  // the page's cells in the font the columns are measured in
  }
  ~WebTable() override { dropHandlers(); }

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
    userSelect(row);
  }
  void userKey(int code) override {
    if (!acceptsInput()) return;
    if (code == KeyCopy) return copySelectedRow(*system_);
    for (const auto& [sent, taken] : TableKeys) {
      if (sent == code) return takeKey(taken, rcf_js_table_page(id_));
    }
  }

 private:
  void showColumns() override {
    std::string joined, aligns;
    for (const TableColumn& c : columns()) {
      if (!joined.empty() || !aligns.empty()) joined += CellSeparator;
      joined += Page(c.header);
      aligns += c.align == TextAlign::Right ? 'R' : c.align == TextAlign::Center ? 'C' : 'L';
    }
    rcf_js_table_columns(id_, joined.c_str(), aligns.c_str());
    fit();
  }
  void showRows() override {
    std::string joined;
    for (std::size_t r = 0; r < rows().size(); ++r) {
      if (r > 0) joined += RowSeparator;
      for (std::size_t c = 0; c < rows()[r].size(); ++c) {
        if (c > 0) joined += CellSeparator;
        joined += Page(rows()[r][c]);
      }
    }
    rcf_js_table_rows(id_, joined.c_str(), rowCount());
    fit();
  }
  void showSelection(int row) override { rcf_js_table_select(id_, row); }
  // Each column as wide as its widest text, header included, in the table's font.
  void fit() {
    if (!alive_) return;
    const std::string face = CssFace(font_);
    const auto width = [&](const std::string& text) {
      return rcf_js_measure(face.c_str(), font_.height, font_.style, Page(text).c_str(), 0);
    };
    widths_.assign(columns().size(), 0);
    std::string csv;
    for (std::size_t c = 0; c < columns().size(); ++c) {
      int widest = width(columns()[c].header);
      for (const auto& row : rows()) widest = std::max(widest, width(row[c]));
      widths_[c] = widest + CellMargin;
      csv += (c > 0 ? "," : "") + std::to_string(widths_[c]);
    }
    rcf_js_table_widths(id_, csv.c_str());
  }

  std::vector<int> widths_;
};

}  // namespace

std::unique_ptr<TableControl> MakeWebTable(WebWindowSystem* system, WebWindow* window) {
  return std::make_unique<WebTable>(system, window);
}

}  // namespace rcf::platform
