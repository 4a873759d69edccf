// The table control on Win32: the common controls' list view in report mode, whole rows selected,
// one at a time. The list view moves its selection by itself; this side reports the moves, takes
// Enter, a double-click and Ctrl+C, and fits each column to its texts in the control's font.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/win32/Win32Internals.h"

namespace rcf::platform::win32 {

namespace {

// Space on both sides of a column's widest text, at 96 DPI, as the list view pads its cells.
constexpr int CellMargin = 14;

int FormatOf(TextAlign align) {
  return align == TextAlign::Right    ? LVCFMT_RIGHT
         : align == TextAlign::Center ? LVCFMT_CENTER
                                      : LVCFMT_LEFT;
}

class Win32Table final : public Win32Control<TableCommon> {
 public:
  explicit Win32Table(Win32Window& window)
      : Win32Control<TableCommon>(
            &window,
            CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                            0, 0, 0, 0, window.hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr),
            true) {
    if (hwnd_ != nullptr) {
      SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                   LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    }
  }
  ~Win32Table() override { dropHandlers(); }

  void setColumns(const std::vector<TableColumn>& columns) override {
    if (hwnd_ == nullptr) return;
    const Quiet quiet(*this);
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    while (SendMessageW(hwnd_, LVM_DELETECOLUMN, 0, 0) != 0) {
    }
    columns_ = columns;
    rows_.clear();
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      std::wstring header = Cp1251ToWide(columns_[c].header);
      LVCOLUMNW column{};
      column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.fmt = FormatOf(columns_[c].align);
      column.pszText = header.data();
      column.iSubItem = static_cast<int>(c);
      SendMessageW(hwnd_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    fit();
  }
  int columnCount() const override { return hwnd_ ? static_cast<int>(columns_.size()) : 0; }
  std::string headerText(int column) const override {
    if (!hwnd_ || column < 0 || column >= columnCount()) return {};
    return columns_[static_cast<std::size_t>(column)].header;
  }
  void setRows(const std::vector<std::vector<std::string>>& rows) override {
    if (hwnd_ == nullptr) return;
    const Quiet quiet(*this);
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    rows_ = rows;
    for (auto& row : rows_) row.resize(columns_.size());
    for (std::size_t r = 0; r < rows_.size() && !columns_.empty(); ++r) {
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        std::wstring text = Cp1251ToWide(rows_[r][c]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        item.iSubItem = static_cast<int>(c);
        item.pszText = text.data();
        SendMessageW(hwnd_, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : r,
                     reinterpret_cast<LPARAM>(&item));
      }
    }
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    fit();
  }
  int rowCount() const override { return hwnd_ ? static_cast<int>(rows_.size()) : 0; }
  std::string cellText(int row, int column) const override {
    if (!hwnd_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  int currentRow() const override {
    if (!hwnd_) return -1;
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         MAKELPARAM(LVNI_SELECTED, 0)));
  }
  void setCurrentRow(int row) override {
    if (!hwnd_) return;
    const Quiet quiet(*this);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (row < 0 || row >= rowCount()) return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  }
  int columnWidth(int column) const override {
    if (!hwnd_ || column < 0 || column >= columnCount()) return 0;
    const auto shown = static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, column, 0));
    return FromDpiUp(shown, dpi());
  }
  void setFont(const Font& font) override {
    Win32Control<TableCommon>::setFont(font);
    fit();
  }
  void rescale() override {
    Win32Control<TableCommon>::rescale();
    fit();
  }

  LRESULT notify(const NMHDR& header) override {
    if (header.code == LVN_ITEMCHANGED) {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const bool selected =
          (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
      if (!selected) return 0;
      // Kept before the report: its handler may destroy the table, and nothing of it is touched
      // after that.
      const bool report = !quiet_ && change.iItem != reported_;
      reported_ = change.iItem;
      if (report) {
        Guarded([this] {
          reportSelectionChange();
          return 0;
        });
      }
    } else if (header.code == NM_DBLCLK) {
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      if (click.iItem >= 0 && click.iItem == currentRow()) activate();
    }
    return 0;
  }

  LRESULT childMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
      if (currentRow() >= 0) activate();
      return 0;
    }
    if (msg == WM_CHAR && wParam == L'\r') return 0;
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (msg == WM_KEYDOWN && wParam == 'C' && control) {
      const std::string text = selectedRowText();
      if (!text.empty()) System().setClipboardText(ToUtf8(text));
      return 0;
    }
    // Ctrl+C's character would start the list view's search for an item by its first letters.
    if (msg == WM_CHAR && wParam == 3) return 0;
    return Win32Control<TableCommon>::childMessage(hwnd, msg, wParam, lParam);
  }

 private:
  // The program's own changes report nothing.
  struct Quiet {
    explicit Quiet(Win32Table& t) : table(t), was(t.quiet_) { t.quiet_ = true; }
    ~Quiet() {
      table.quiet_ = was;
      table.reported_ = table.currentRow();
    }
    Win32Table& table;
    bool was;
  };

  void activate() {
    Guarded([this] {
      reportActivate();
      return 0;
    });
  }
  // Each column as wide as its widest text, header included, in the list view's own font.
  void fit() {
    if (hwnd_ == nullptr) return;
    const int margin = ToDpi(CellMargin, dpi());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      int widest = textWidth(columns_[c].header);
      for (const auto& row : rows_) widest = std::max(widest, textWidth(row[c]));
      SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, c, MAKELPARAM(widest + margin, 0));
    }
  }
  int textWidth(const std::string& text) const {
    const std::wstring wide = Cp1251ToWide(text);
    return static_cast<int>(
        SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  }

  std::vector<TableColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  bool quiet_ = false;
  int reported_ = -1;  // the row the last report (or the program) left selected
};

}  // namespace

std::unique_ptr<TableControl> Win32System::createTable(Window& parent) {
  return std::make_unique<Win32Table>(dynamic_cast<Win32Window&>(parent));
}

}  // namespace rcf::platform::win32
