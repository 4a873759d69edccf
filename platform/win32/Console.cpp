// Unicode arguments and UTF-8 console output for the command-line tool on Windows.
#include "platform/win32/Console.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/Wide.h"

namespace rcf::platform::win32 {

namespace {

// The console belongs to whoever started us: its code pages go back as they were when we exit.
UINT savedOutputCodePage = 0;
UINT savedInputCodePage = 0;

void RestoreCodePages() {
  if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
  if (savedInputCodePage != 0) SetConsoleCP(savedInputCodePage);
}

}  // namespace

std::vector<std::string> Utf8Arguments() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  if (args == nullptr) return result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result.push_back(WideToUtf8(args[i]));
  LocalFree(args);
  return result;
}

void PrepareConsole() {
  static const bool saved = [] {
    savedOutputCodePage = GetConsoleOutputCP();
    savedInputCodePage = GetConsoleCP();
    return std::atexit(RestoreCodePages) == 0;
  }();
  (void)saved;
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  _setmode(_fileno(stdin), _O_BINARY);
}

}  // namespace rcf::platform::win32
