// rcfilter-cli: the calculator's engine on the command line, on the headless window system.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli/Cli.h"
#include "app/cli/StandardInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#include "ui/Session.h"
#ifdef _WIN32
#include "platform/win32/Console.h"
#endif

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that went away, or a file past the size limit, is a failed write to report, not a
  // signal that ends us silently.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  rcf::cli::StandardInput input;  // first, while descriptor 0 is still what the caller left
  std::istream in(&input);
  rcf::platform::HeadlessWindowSystem windows;
  rcf::Session session(windows);
  rcf::SessionScope scope(session);
  rcf::EnableDispatch();
  std::vector<std::string_view> args(argv + 1, argv + argc);
#ifdef _WIN32
  // argv holds the arguments in the ANSI code page; the Unicode command line has them all.
  const std::vector<std::string> unicodeArgs = rcf::platform::win32::Utf8Arguments();
  if (!unicodeArgs.empty()) args.assign(unicodeArgs.begin() + 1, unicodeArgs.end());
  rcf::platform::win32::PrepareConsole();
#endif
  int code = 0;
  try {
    code = rcf::cli::Run(args, {in, std::cout, std::cerr});
  } catch (const std::exception& e) {
    std::cerr << rcf::cli::ProgramName << ": internal error: " << e.what() << '\n';
    code = rcf::cli::ExitInternal;
  }
  // Output that never reached its file or pipe is a failure, whatever the command said.
  errno = 0;
  std::cout.flush();
  const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
  const int error = errno;
  // A command that reported its failed write ends with that report.
  if (failed && code != rcf::cli::ExitIo) {
    std::cerr << rcf::cli::ProgramName << ": cannot write standard output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return rcf::cli::ExitIo;
  }
  return code;
}
