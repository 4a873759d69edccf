// The table control on Win32: the common controls' list view in report mode showing the common
// model's rows, whole rows selected, one at a time. The list view moves its selection by itself;
// this side keeps and reports the moves, takes Enter, a double-click and Ctrl+C, and fits each
// column to its texts in the control's font.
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
      // The model already holds what the program shows; the user's moves are the list view's own.
      if (quiet_) return 0;
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const bool was = (change.uOldState & LVIS_SELECTED) != 0;
      const bool is = (change.uNewState & LVIS_SELECTED) != 0;
      if (was && !is && change.iItem == currentRow()) {
        selectedByToolkit(-1);
      } else if (is && !was) {
        // The report's handler may destroy the table: nothing of it is touched after it.
        Guarded([this, row = change.iItem] {
          selectedByToolkit(row);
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
      activate();
      return 0;
    }
    if (msg == WM_CHAR && wParam == L'\r') return 0;
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (msg == WM_KEYDOWN && wParam == 'C' && control) {
      copySelectedRow(System());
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
    ~Quiet() { table.quiet_ = was; }
    Win32Table& table;
    bool was;
  };

  void showColumns() override {
    const Quiet quiet(*this);
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    while (SendMessageW(hwnd_, LVM_DELETECOLUMN, 0, 0) != 0) {
    }
    for (std::size_t c = 0; c < columns().size(); ++c) {
      std::wstring header = Cp1251ToWide(columns()[c].header);
      LVCOLUMNW column{};
      column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.fmt = FormatOf(columns()[c].align);
      column.pszText = header.data();
      column.iSubItem = static_cast<int>(c);
      SendMessageW(hwnd_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    fit();
  }
  void showRows() override {
    const Quiet quiet(*this);
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
    const auto& cells = rows();
    for (std::size_t r = 0; r < cells.size() && !columns().empty(); ++r) {
      for (std::size_t c = 0; c < columns().size(); ++c) {
        std::wstring text = Cp1251ToWide(cells[r][c]);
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
  void showSelection(int row) override {
    const Quiet quiet(*this);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (row < 0) return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  }

  void activate() {
    Guarded([this] {
      userActivate();
      return 0;
    });
  }
  // Each column as wide as its widest text, header included, in the list view's own font.
  void fit() {
    if (hwnd_ == nullptr) return;
    const int margin = ToDpi(CellMargin, dpi());
    for (std::size_t c = 0; c < columns().size(); ++c) {
      int widest = textWidth(columns()[c].header);
      for (const auto& row : rows()) widest = std::max(widest, textWidth(row[c]));
      SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, c, MAKELPARAM(widest + margin, 0));
    }
  }
  int textWidth(const std::string& text) const {
    const std::wstring wide = Cp1251ToWide(text);
    return static_cast<int>(
        SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  }

  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<TableControl> Win32System::createTable(Window& parent) {
  return std::make_unique<Win32Table>(dynamic_cast<Win32Window&>(parent));
}

}  // namespace rcf::platform::win32
