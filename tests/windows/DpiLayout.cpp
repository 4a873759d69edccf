// The calculator on the Win32 backend at the display's DPI, measured as Windows shows it: the
// window's outer size scaled from 375 x 240, every control inside the client area and clear of
// the others, every text whole in its control's font, and the results given on standard input.
// Then the same after the window is told it moved to a monitor of another DPI, and back; and the
// plot window and the standard-values window (both its layouts) opened at that DPI, their
// controls inside them, clear of each other, their texts whole, the plot of a readable size.
// Usage: dpi-layout.exe DPI [HOLD-FILE] < cases      each case: "R RU C CU<TAB>t63<TAB>t95<TAB>f"
// Exit code 1 when a check fails. With HOLD-FILE each window is held for a picture once it has
// been checked (see HoldForPicture).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/rcfilter/DesignTools.h"
#include "app/rcfilter/StandardValues.h"
#include "platform/Cp1251.h"
#include "platform/win32/Win32WindowSystem.h"
#include "scheme/RcFilterScheme.h"
#include "ui/Session.h"

namespace rcf {
namespace {

int failures = 0;
void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
}

std::string Utf8(const std::wstring& text) {
  std::string out(static_cast<std::size_t>(text.size() * 3 + 1), '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + ")";
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The extent of a line of text in a font, and the font's character height.
SIZE Measure(HFONT font, const std::wstring& text) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {text.empty() ? 0 : size.cx, metrics.tmHeight};
}

HFONT FontOf(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }

// The text fits the rectangle's inside, in the font.
void CheckFits(HFONT font, const std::wstring& text, const RECT& inside, const std::string& what) {
  const SIZE size = Measure(font, text);
  Check(size.cx <= inside.right - inside.left && size.cy <= inside.bottom - inside.top,
        what + " \"" + Utf8(text) + "\" needs " + std::to_string(size.cx) + " x " +
            std::to_string(size.cy) + ", has " + Describe(inside));
}

struct Child {
  HWND hwnd;
  std::wstring cls;
  RECT rect;  // in the window's client area
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM data) {
  auto* children = reinterpret_cast<std::vector<Child>*>(data);
  const HWND parent = GetParent(hwnd);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  children->push_back({hwnd, cls, r});
  return TRUE;
}

std::vector<Child> ChildrenOf(HWND window) {
  std::vector<Child> all;
  EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&all));
  // The lists' own parts are children of the lists, not of the window.
  std::erase_if(all, [&](const Child& c) { return GetParent(c.hwnd) != window; });
  return all;
}

// Window class names are compared without regard to case.
bool Is(const std::wstring& cls, const wchar_t* name) { return lstrcmpiW(cls.c_str(), name) == 0; }

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

void CheckLayout(HWND window, int dpi, const std::string& when) {
  const std::string at = when + " at " + std::to_string(dpi) + " dpi: ";
  RECT outer;
  GetWindowRect(window, &outer);
  Check(outer.right - outer.left == MulDiv(375, dpi, 96) &&
            outer.bottom - outer.top == MulDiv(240, dpi, 96),
        at + "outer size " + Describe(outer));
  RECT client;
  GetClientRect(window, &client);
  const std::vector<Child> children = ChildrenOf(window);
  RECT room = client;  // the client area above the status bar
  int statics = 0;
  for (const Child& c : children) {
    if (!Is(c.cls, STATUSCLASSNAMEW)) continue;
    Check(c.rect.bottom == client.bottom && c.rect.left == client.left &&
              c.rect.right == client.right,
          at + "status bar not along the bottom " + Describe(c.rect));
    room.bottom = std::min(room.bottom, c.rect.top);
    const HWND bar = c.hwnd;
    std::wstring text(
        static_cast<std::size_t>(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0))) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.find(L'\0'));
    std::erase(text, L'\t');
    RECT inside;
    GetClientRect(bar, &inside);
    CheckFits(FontOf(bar), text, inside, at + "status text");
  }
  std::printf("%sclient %ld x %ld, %zu controls\n", at.c_str(), client.right, client.bottom,
              children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Child& c = children[i];
    const std::string name = Utf8(c.cls) + " " + Describe(c.rect);
    if (!Is(c.cls, STATUSCLASSNAMEW)) {
      Check(Inside(c.rect, room), at + name + " is not inside the client area " + Describe(room));
    }
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      Check(!Overlap(c.rect, children[j].rect),
            at + name + " overlaps " + Utf8(children[j].cls) + " " + Describe(children[j].rect));
    }
    if (Is(c.cls, L"Static")) {
      ++statics;
      RECT inside;
      GetClientRect(c.hwnd, &inside);
      CheckFits(FontOf(c.hwnd), TextOf(c.hwnd), inside, at + "label");
    } else if (Is(c.cls, L"Edit")) {
      RECT inside;
      SendMessageW(c.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
      CheckFits(FontOf(c.hwnd), TextOf(c.hwnd), inside, at + "edit box");
    } else if (Is(c.cls, L"ComboBox")) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      GetComboBoxInfo(c.hwnd, &info);
      CheckFits(FontOf(c.hwnd), TextOf(c.hwnd), info.rcItem, at + "unit list");
    }
  }
  Check(statics == 11, at + std::to_string(statics) + " labels instead of 11");
}

// The text of a static control fits it: on one line, or wrapped at its width where it wraps.
void CheckStaticFits(HWND hwnd, const std::string& what) {
  RECT inside;
  GetClientRect(hwnd, &inside);
  const std::wstring text = TextOf(hwnd);
  if ((GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT) {
    CheckFits(FontOf(hwnd), text, inside, what);
    return;
  }
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, FontOf(hwnd));
  RECT needed{0, 0, inside.right, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  Check(needed.right <= inside.right && needed.bottom <= inside.bottom,
        what + " \"" + Utf8(text) + "\" wrapped needs " + Describe(needed) + ", has " +
            Describe(inside));
}

// Each header and cell of a report-mode list view within its column, with the room the list view
// leaves around a cell's text, in the list view's own font.
void CheckTableColumns(HWND list, int dpi, const std::string& at) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  Check(columns > 0 && rows > 0, at + "the table is empty");
  const HFONT font = FontOf(list);
  const int around = MulDiv(12, dpi, 96);
  for (int column = 0; column < columns; ++column) {
    const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    wchar_t buffer[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    std::vector<std::wstring> texts = {buffer};
    for (int row = 0; row < rows; ++row) {
      wchar_t cell[256] = {};
      LVITEMW lv{};
      lv.iSubItem = column;
      lv.pszText = cell;
      lv.cchTextMax = 256;
      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&lv));
      texts.push_back(cell);
    }
    for (const std::wstring& text : texts) {
      const int needed = Measure(font, text).cx + around;
      Check(needed <= width, at + "table cell \"" + Utf8(text) + "\" needs " +
                                 std::to_string(needed) + ", its column has " +
                                 std::to_string(width));
    }
  }
}

// A tool window as Windows shows it at the DPI: each visible control wholly inside the client
// area and clear of the others (a list's own edit is the list's child, not the window's), each
// text whole in its control's font, every cell and header of a table within its column, and the
// plot canvas no smaller than a plot still read at a glance. Returns the canvas, if any.
HWND CheckToolLayout(HWND window, int dpi, const std::string& when) {
  const std::string at = when + " at " + std::to_string(dpi) + " dpi: ";
  RECT client;
  GetClientRect(window, &client);
  std::vector<Child> children = ChildrenOf(window);
  std::erase_if(children, [](const Child& c) { return !IsWindowVisible(c.hwnd); });
  std::printf("%sclient %ld x %ld, %zu visible controls\n", at.c_str(), client.right, client.bottom,
              children.size());
  HWND canvas = nullptr;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Child& c = children[i];
    const std::string name = Utf8(c.cls) + " \"" + Utf8(TextOf(c.hwnd)) + "\" " + Describe(c.rect);
    Check(Inside(c.rect, client), at + name + " is not inside the client area " + Describe(client));
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      Check(!Overlap(c.rect, children[j].rect),
            at + name + " overlaps " + Utf8(children[j].cls) + " " + Describe(children[j].rect));
    }
    RECT inside;
    GetClientRect(c.hwnd, &inside);
    if (Is(c.cls, L"Static")) {
      CheckStaticFits(c.hwnd, at + "label");
    } else if (Is(c.cls, L"Edit")) {
      SendMessageW(c.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
      CheckFits(FontOf(c.hwnd), TextOf(c.hwnd), inside, at + "edit box");
    } else if (Is(c.cls, L"ComboBox")) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      GetComboBoxInfo(c.hwnd, &info);
      // Every item, not only the one shown: choosing another must not cut it.
      const int count = static_cast<int>(SendMessageW(c.hwnd, CB_GETCOUNT, 0, 0));
      for (int item = 0; item < count; ++item) {
        std::wstring text(
            static_cast<std::size_t>(SendMessageW(c.hwnd, CB_GETLBTEXTLEN, item, 0)) + 1, L'\0');
        SendMessageW(c.hwnd, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.find(L'\0'));
        CheckFits(FontOf(c.hwnd), text, info.rcItem, at + "list item");
      }
    } else if (Is(c.cls, L"Button")) {
      // Inside the button's edge and the focus rectangle within it.
      InflateRect(&inside, -MulDiv(4, dpi, 96), -MulDiv(2, dpi, 96));
      CheckFits(FontOf(c.hwnd), TextOf(c.hwnd), inside, at + "button");
    } else if (Is(c.cls, WC_LISTVIEWW)) {
      CheckTableColumns(c.hwnd, dpi, at);
    } else if (Is(c.cls, L"RcfCanvas")) {
      canvas = c.hwnd;
      Check(inside.right >= MulDiv(300, dpi, 96) && inside.bottom >= MulDiv(150, dpi, 96),
            at + "the plot is only " + Describe(inside));
    }
  }
  return canvas;
}

// Holds the window still for a picture: writes its name and outer rectangle (left top width
// height) to the file and runs the event loop until the picture's taker has removed the file.
void HoldForPicture(HWND window, platform::UserInput& user, const std::string& path,
                    const char* name) {
  RECT r;
  GetWindowRect(window, &r);
  // Written aside and renamed: the taker never reads half a line.
  const std::string aside = path + ".new";
  if (std::FILE* out = std::fopen(aside.c_str(), "w")) {
    std::fprintf(out, "%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left,
                 r.bottom - r.top);
    std::fclose(out);
    MoveFileExA(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  for (int i = 0; i < 300; ++i) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    user.wait(50);
  }
  Check(false, "nobody took the picture");
}

// The thread's visible window with that title.
HWND Titled(const std::wstring& title) {
  struct Search {
    std::wstring title;
    HWND found = nullptr;
  } search{title};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!IsWindowVisible(hwnd) || TextOf(hwnd) != s->title) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The plot window's readout line: the static under the canvas that starts as it reads.
void CheckReadout(HWND plot, HWND canvas, const wchar_t* start, int dpi, const std::string& when) {
  const std::string at = when + " at " + std::to_string(dpi) + " dpi: ";
  HWND readout = nullptr;
  for (const Child& c : ChildrenOf(plot)) {
    if (Is(c.cls, L"Static") && TextOf(c.hwnd).starts_with(start)) readout = c.hwnd;
  }
  Check(readout != nullptr && IsWindowVisible(readout), at + "no readout line");
  if (readout == nullptr || canvas == nullptr) return;
  RECT line, plotted;
  GetWindowRect(readout, &line);
  GetWindowRect(canvas, &plotted);
  Check(line.top >= plotted.bottom, at + "the readout is not under the plot");
  RECT inside;
  GetClientRect(readout, &inside);
  CheckFits(FontOf(readout), TextOf(readout), inside, at + "readout");
}

BOOL CALLBACK FindMain(HWND hwnd, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (std::wstring_view(cls) != L"RcfWindow" || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

struct Case {
  std::string r, c;
  int unitR = -1, unitC = -1;
  std::vector<std::string> results;
  std::string line;
};

int UnitIndex(const std::string& unit, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* name : names) {
    if (unit == name) return i;
    ++i;
  }
  return -1;
}

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Case c;
    c.line = line;
    std::istringstream fields(line);
    std::string inputs, result;
    std::getline(fields, inputs, '\t');
    while (std::getline(fields, result, '\t')) c.results.push_back(result);
    std::istringstream words(inputs);
    std::string ru, cu;
    words >> c.r >> ru >> c.c >> cu;
    c.unitR = UnitIndex(ru, {"ohm", "kohm", "megohm"});
    c.unitC = UnitIndex(cu, {"uf", "nf", "pf"});
    cases.push_back(c);
  }
  return cases;
}

}  // namespace
}  // namespace rcf

int main(int argc, char** argv) {
  using namespace rcf;
  if (argc < 2) {
    std::fprintf(stderr, "usage: dpi-layout DPI [HOLD-FILE] < cases\n");
    return 2;
  }
  const int dpi = std::atoi(argv[1]);
  const std::vector<Case> cases = ReadCases();
  Check(!cases.empty(), "no cases on standard input");
  auto system = platform::CreateWin32WindowSystem();
  auto user = platform::CreateWin32UserInput(*system);
  Session session(*system);  // the visible scheme's, as the program's main makes it
  SessionScope visible(session);
  {
    RcFilterScheme s;
    DesignTools tools(s);
    s.MainWindow->Start();
    user->activate(s.MainWindow->window());
    for (int i = 0; i < 200 && s.StartTimer->Running(); ++i) user->wait(10);
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMain, reinterpret_cast<LPARAM>(&window));
    Check(window != nullptr, "no calculator window");
    if (window == nullptr) return 1;
    Check(GetDpiForWindow(window) == static_cast<UINT>(dpi),
          "the window is at " + std::to_string(GetDpiForWindow(window)) + " dpi, not " + argv[1]);

    const auto runCases = [&](int shownDpi, const std::string& when) {
      for (const Case& c : cases) {
        s.EditR->edit().setSelection(0, static_cast<int>(s.EditR->edit().text().size()));
        user->typeText(s.EditR->edit(), c.r);
        s.EditC->edit().setSelection(0, static_cast<int>(s.EditC->edit().text().size()));
        user->typeText(s.EditC->edit(), c.c);
        if (s.UnitR->list().currentIndex() != c.unitR) user->chooseItem(s.UnitR->list(), c.unitR);
        if (s.UnitC->list().currentIndex() != c.unitC) user->chooseItem(s.UnitC->list(), c.unitC);
        user->wait(20);
        const std::vector<std::string> shown = {
            ToUtf8(s.ResultTau->Text()), ToUtf8(s.Result95->Text()), ToUtf8(s.ResultFreq->Text())};
        Check(shown == c.results, when + ": " + c.line + ": the window shows " + shown[0] + " | " +
                                      shown[1] + " | " + shown[2]);
        CheckLayout(window, shownDpi, when + ", " + c.line.substr(0, c.line.find('\t')));
      }
    };
    runCases(dpi, "started");
    if (argc > 2) HoldForPicture(window, *user, argv[2], "calculator");

    // Windows tells a window that moved to a monitor of another DPI, with a rectangle for it.
    const auto moveTo = [&](int newDpi) {
      RECT r;
      GetWindowRect(window, &r);
      RECT suggested{r.left, r.top, r.left + MulDiv(375, newDpi, 96),
                     r.top + MulDiv(240, newDpi, 96)};
      SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                   reinterpret_cast<LPARAM>(&suggested));
      user->wait(20);
    };
    // Upwards: Wine sizes a list's button by the system's DPI alone, so on a monitor below it
    // the button would take the room Windows gives the list's text.
    const int other = dpi * 3 / 2;
    moveTo(other);
    runCases(other, "moved");
    moveTo(dpi);
    runCases(dpi, "moved back");

    // The tool windows, each opened where it is placed at this DPI, for the last case's pair.
    tools.showPlot();
    user->wait(300);
    const HWND plot = Titled(L"Графики RC-фильтра");
    Check(plot != nullptr && tools.plot() != nullptr, "F2 opened no plot window");
    if (plot != nullptr && tools.plot() != nullptr) {
      Check(GetDpiForWindow(plot) == static_cast<UINT>(dpi), "the plot window is not at the DPI");
      const HWND canvas = CheckToolLayout(plot, dpi, "plot");
      Check(canvas != nullptr, "the plot window has no canvas");
      CheckReadout(plot, canvas, L"f = ", dpi, "Bode plot");
      if (argc > 2) HoldForPicture(plot, *user, argv[2], "plot");
      user->chooseItem(tools.plot()->kind(), 1);
      user->wait(300);
      CheckToolLayout(plot, dpi, "step plot");
      CheckReadout(plot, canvas, L"t = ", dpi, "step plot");
    }
    tools.showStandardValues();
    user->wait(300);
    const HWND values = Titled(L"Подбор номиналов");
    StandardValuesWindow* v = tools.standardValues();
    Check(values != nullptr && v != nullptr, "F3 opened no standard-values window");
    if (values != nullptr && v != nullptr) {
      Check(GetDpiForWindow(values) == static_cast<UINT>(dpi),
            "the standard-values window is not at the DPI");
      // With tolerances the table has its widest columns, the band's among them.
      user->typeText(v->toleranceR(), "5");
      user->typeText(v->toleranceC(), "10");
      user->wait(300);
      for (int layout = 0; layout < 2; ++layout) {
        const char* name = v->narrow() ? "values-narrow" : "values-wide";
        CheckToolLayout(values, dpi, name);
        if (argc > 2) HoldForPicture(values, *user, argv[2], name);
        // The other layout, as the program takes it: before the window shows.
        v->window().setVisible(false);
        v->setNarrow(!v->narrow());
        v->window().setVisible(true);
        v->window().activate();
        user->wait(300);
      }
    }
  }
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
