// tool-windows.exe: drives rcfilter.exe as a user does, with keystrokes from outside: F2 and F3
// (in the order given) from the calculator, then each top-level window's rectangle as Windows
// shows it; every tool window must lie wholly on the calculator's monitor and off the calculator.
// With a PNG path, Ctrl+S in the plot window, that path typed into the save dialog and Enter.
// Usage: tool-windows.exe rcfilter.exe ORDER PNG-PATH|- REPORT-FILE     ORDER: 23 or 32
// The report (UTF-8) ends with "exit N"; N is 1 when a check failed, 2 when the program did not
// run.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/rcfilter/DesignTools.h"
#include "platform/win32/Console.h"
#include "platform/win32/Wide.h"

namespace {

using rcf::platform::win32::Utf8ToWide;
using rcf::platform::win32::WideToUtf8;

const wchar_t* const CalculatorTitle = L"Калькулятор RC-фильтра";
const wchar_t* const PlotTitle = L"Графики RC-фильтра";
const wchar_t* const ValuesTitle = L"Подбор номиналов";
// The explorer-style save dialog's file name field: a list with a field, or an edit.
constexpr int NameList = 0x47C, NameEdit = 0x480;

FILE* report = nullptr;
int failures = 0;

void Say(const std::string& line) {
  std::fprintf(report, "%s\n", line.c_str());
  std::fflush(report);
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  Say("FAILED: " + what);
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

std::wstring TitleOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t text[64] = {};
  GetClassNameW(hwnd, text, 64);
  return text;
}

// The visible top-level windows of the process, in z-order.
std::vector<HWND> WindowsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->process && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The process's visible window with that title (or, with an empty title, of that class).
HWND WaitForWindow(DWORD process, const std::wstring& title, const std::wstring& cls,
                   int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    for (HWND hwnd : WindowsOf(process)) {
      if ((title.empty() || TitleOf(hwnd) == title) && (cls.empty() || ClassOf(hwnd) == cls))
        return hwnd;
    }
    Sleep(50);
  }
  return nullptr;
}

// A key chord typed while the window is in front, as the keyboard gives it.
void Press(HWND target, WORD key, bool control = false) {
  SetForegroundWindow(target);
  for (int waited = 0; GetForegroundWindow() != target && waited < 2000; waited += 20) Sleep(20);
  Check(GetForegroundWindow() == target, "the window came to the front for a keystroke");
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  if (control) add(VK_CONTROL, false);
  add(key, false);
  add(key, true);
  if (control) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(300);
}

bool Intersect(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

RECT RectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Ctrl+S in the plot window, the path typed into the dialog's name field, Enter; then waits for
// the dialog to close and the file to be there.
void SaveThePlot(DWORD process, HWND plot, const std::wstring& path) {
  DeleteFileW(path.c_str());
  Press(plot, 'S', true);
  const HWND dialog = WaitForWindow(process, L"", L"#32770", 10000);
  Check(dialog != nullptr, "Ctrl+S opens the save dialog");
  if (dialog == nullptr) return;
  Say("dialog " + WideToUtf8(TitleOf(dialog)));
  HWND field = GetDlgItem(dialog, NameList);
  if (field == nullptr) field = GetDlgItem(dialog, NameEdit);
  Check(field != nullptr, "the save dialog has a file name field");
  if (field == nullptr) return;
  SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  Press(dialog, VK_RETURN);
  for (int waited = 0; IsWindow(dialog) && IsWindowVisible(dialog) && waited < 10000; waited += 50)
    Sleep(50);
  Check(!IsWindow(dialog) || !IsWindowVisible(dialog), "Enter closes the save dialog");
  // A message box instead says why the file could not be written.
  if (const HWND box = WaitForWindow(process, L"", L"#32770", 500)) {
    const HWND text = GetDlgItem(box, 0xFFFF);
    Check(false, "no message box after saving: " +
                     WideToUtf8(text != nullptr ? TitleOf(text) : TitleOf(box)));
  }
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  for (int waited = 0; waited < 5000; waited += 50) {
    attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) break;
    Sleep(50);
  }
  Check(attributes != INVALID_FILE_ATTRIBUTES, "the file is written: " + WideToUtf8(path));
}

int Drive(const std::vector<std::string>& args) {
  std::wstring command = L"\"" + Utf8ToWide(args[1]) + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                      &program)) {
    Say("cannot start " + args[1]);
    return 2;
  }
  const DWORD process = program.dwProcessId;
  const HWND calculator = WaitForWindow(process, CalculatorTitle, L"", 30000);
  if (calculator == nullptr) {
    Say("the calculator did not open");
    TerminateProcess(program.hProcess, 1);
    return 2;
  }
  Sleep(1000);  // the start-up tick
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(calculator, MONITOR_DEFAULTTONEAREST), &monitor);
  Say("screen " + Describe(monitor.rcMonitor));
  Say("work area " + Describe(monitor.rcWork));
  Say("calculator at start " + Describe(RectOf(calculator)));
  Say("figure " + std::to_string(rcf::PlotWindow::FigureWidth) + " " +
      std::to_string(rcf::PlotWindow::FigureHeight));

  for (const char key : args[2]) {
    Press(calculator, key == '2' ? VK_F2 : VK_F3);
    const HWND tool = WaitForWindow(process, key == '2' ? PlotTitle : ValuesTitle, L"", 10000);
    Check(tool != nullptr, std::string("F") + key + " opens its window");
    Sleep(300);
  }
  const RECT main = RectOf(calculator);
  for (HWND hwnd : WindowsOf(process)) {
    const RECT r = RectOf(hwnd);
    const std::string title = WideToUtf8(TitleOf(hwnd));
    Say("window " + Describe(r) + " " + title);
    if (hwnd == calculator) continue;
    Check(Inside(r, monitor.rcMonitor), title + " lies wholly on the screen");
    Check(!Intersect(r, main), title + " does not cover the calculator");
  }
  Check(Inside(main, monitor.rcMonitor), "the calculator stays on its screen");

  if (args[3] != "-") {
    const HWND plot = WaitForWindow(process, PlotTitle, L"", 1000);
    Check(plot != nullptr, "the plot window is open for saving");
    if (plot != nullptr) SaveThePlot(process, plot, Utf8ToWide(args[3]));
  }

  PostMessageW(calculator, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(program.hProcess, 10000) != WAIT_OBJECT_0) {
    Check(false, "closing the calculator ends the program");
    TerminateProcess(program.hProcess, 1);
  }
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);
  return failures > 0 ? 1 : 0;
}

}  // namespace

int main() {
  const auto args = rcf::platform::win32::Utf8Arguments();
  if (args.size() != 5 || (args[2] != "23" && args[2] != "32")) {
    std::fprintf(stderr, "usage: tool-windows rcfilter.exe 23|32 PNG-PATH|- REPORT-FILE\n");
    return 2;
  }
  report = _wfopen(Utf8ToWide(args[4]).c_str(), L"w");
  if (report == nullptr) return 2;
  const int code = Drive(args);
  Say("exit " + std::to_string(code));
  std::fclose(report);
  return code;
}
