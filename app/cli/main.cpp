// rcfilter-cli: the calculator's engine on the command line, on the headless window system.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli/Cli.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#ifdef _WIN32
#include "platform/win32/Console.h"
#endif

int main(int argc, char** argv) {
  rcf::platform::HeadlessWindowSystem windows;
  rcf::platform::SetCurrent(&windows);
  rcf::EnableDispatch();
  std::vector<std::string_view> args(argv + 1, argv + argc);
#ifdef _WIN32
  // argv holds the arguments in the ANSI code page; the Unicode command line has them all.
  const std::vector<std::string> unicodeArgs = rcf::platform::win32::Utf8Arguments();
  if (!unicodeArgs.empty()) args.assign(unicodeArgs.begin() + 1, unicodeArgs.end());
  rcf::platform::win32::PrepareConsole();
#endif
  try {
    return rcf::cli::Run(args, {std::cin, std::cout, std::cerr});
  } catch (const std::exception& e) {
    std::cerr << rcf::cli::ProgramName << ": " << e.what() << '\n';
    return 1;
  }
}
