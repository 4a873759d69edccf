// The calculator on the Win32 backend holds no more GDI or USER objects after 1,000 keystrokes
// and a unit change than before them. The keys make results long enough for the labels to
// shrink their fonts, so fonts are made and dropped on every key; the plot window (F2) is open
// and redraws its picture as the results change.
// Counted with GetGuiResources; where that is missing (Wine answers nothing), GDI objects are
// counted in the process's GDI handle table and USER objects as the thread's windows.
// Usage: gui-objects.exe      exit code 1 when a count grew
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/rcfilter/DesignTools.h"
#include "platform/Picture.h"
#include "platform/win32/Win32WindowSystem.h"
#include "scheme/RcFilterScheme.h"
#include "ui/Session.h"

namespace {

struct Objects {
  long gdi = 0;
  long user = 0;
};

// The GDI handle table every process sees through its PEB: 24-byte entries, a type byte at 14.
long GdiTableCount() {
  struct BasicInformation {
    LONG_PTR exitStatus;
    const unsigned char* peb;
    ULONG_PTR rest[4];
  } info{};
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"ntdll"), "NtQueryInformationProcess")));
  if (query == nullptr || query(GetCurrentProcess(), 0, &info, sizeof info, nullptr) != 0 ||
      info.peb == nullptr) {
    return -1;
  }
  const auto* table = *reinterpret_cast<const unsigned char* const*>(info.peb + 0xF8);
  if (table == nullptr) return -1;
  long count = 0;
  for (int i = 0; i < 0x10000; ++i) count += table[i * 24 + 14] != 0 ? 1 : 0;
  return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  return TRUE;
}

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  EnumChildWindows(hwnd, CountChild, count);
  return TRUE;
}

Objects Count(const char*& how) {
  Objects n{static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)),
            static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))};
  how = "GetGuiResources";
  if (n.gdi > 0 && n.user > 0) return n;
  how = "the GDI handle table and the thread's windows";
  n.gdi = GdiTableCount();
  n.user = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&n.user));
  return n;
}

}  // namespace

int main() {
  using namespace rcf;
  auto system = platform::CreateWin32WindowSystem();
  auto user = platform::CreateWin32UserInput(*system);
  Session session(*system);  // the visible scheme's, as the program's main makes it
  SessionScope visible(session);
  int failures = 0;
  {
    RcFilterScheme s;
    DesignTools tools(s);
    s.MainWindow->Start();
    user->activate(s.MainWindow->window());
    for (int i = 0; i < 200 && s.StartTimer->Running(); ++i) user->wait(10);
    // 1 Ом with 1 пФ: the longest results, which the labels shrink to fit.
    user->chooseItem(s.UnitR->list(), 0);
    user->chooseItem(s.UnitC->list(), 2);
    platform::EditControl& r = s.EditR->edit();
    user->pressKey(r, platform::Key::F2);
    user->wait(200);                         // drawn once
    user->activate(s.MainWindow->window());  // back to the calculator, as to type into it
    r.setSelection(1, 1);
    const char* how = "";
    const Objects before = Count(how);
    const platform::Picture first = tools.plot() && tools.plot()->canvas()
                                        ? tools.plot()->canvas()->picture()
                                        : platform::Picture{};
    int redrawn = 0;
    const std::string results = s.ResultTau->Text() + " " + s.ResultFreq->Text();
    for (int i = 0; i < 500; ++i) {
      user->typeText(r, "0");
      if (i % 50 == 0) {
        user->wait(120);  // long enough for the plot to see the change and paint it
        redrawn +=
            tools.plot() && tools.plot()->canvas() && !(tools.plot()->canvas()->picture() == first)
                ? 1
                : 0;
      }
      user->pressKey(r, platform::Key::Backspace);
    }
    user->chooseItem(s.UnitR->list(), 1);
    user->chooseItem(s.UnitR->list(), 0);
    const Objects after = Count(how);
    std::printf("counted with %s: GDI %ld -> %ld, USER %ld -> %ld (results %s)\n", how, before.gdi,
                after.gdi, before.user, after.user, results.c_str());
    if (before.gdi <= 0 || before.user <= 0) {
      std::printf("FAILED: the objects could not be counted\n");
      ++failures;
    }
    if (after.gdi > before.gdi) {
      std::printf("FAILED: %ld GDI objects more\n", after.gdi - before.gdi);
      ++failures;
    }
    if (after.user > before.user) {
      std::printf("FAILED: %ld USER objects more\n", after.user - before.user);
      ++failures;
    }
    if (redrawn < 10) {
      std::printf("FAILED: the plot window drew the changed results %d times of 10\n", redrawn);
      ++failures;
    }
    if (r.text() != "1") {
      std::printf("FAILED: the resistance box shows %s, not 1\n", r.text().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
