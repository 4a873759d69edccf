// rcfilter-probe.exe, a test tool: prints the controls of the top-level window with the given
// title, one line each (left, top, class, text) in UTF-8, as another program sees them; or the
// clipboard's Unicode text, as another program pastes it.
// Usage: rcfilter-probe.exe TITLE     exit code 1 when no such window exists
//        rcfilter-probe.exe --clipboard     exit code 1 when it holds no text
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/Console.h"
#include "platform/win32/Wide.h"

namespace {

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  if (GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;  // a list's own parts
  wchar_t cls[64] = {};
  GetClassNameW(child, cls, 64);
  wchar_t text[512] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, &length);
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
  std::printf("%ld\t%ld\t%s\t%s\n", r.left, r.top, rcf::platform::win32::WideToUtf8(cls).c_str(),
              rcf::platform::win32::WideToUtf8(text).c_str());
  return TRUE;
}

int PrintClipboard() {
  if (!OpenClipboard(nullptr)) return 1;
  std::wstring text;
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  std::fputs(rcf::platform::win32::WideToUtf8(text).c_str(), stdout);
  return data != nullptr ? 0 : 1;
}

}  // namespace

int main() {
  const auto args = rcf::platform::win32::Utf8Arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: rcfilter-probe TITLE | --clipboard\n");
    return 2;
  }
  if (args[1] == "--clipboard") return PrintClipboard();
  const HWND window = FindWindowW(nullptr, rcf::platform::win32::Utf8ToWide(args[1]).c_str());
  if (window == nullptr) return 1;
  EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(window));
  return 0;
}
