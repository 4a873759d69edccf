// rcfilter-cli: the calculator's engine on the command line, on the headless window system.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli/Cli.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"

int main(int argc, char** argv) {
  rcf::platform::HeadlessWindowSystem windows;
  rcf::platform::SetCurrent(&windows);
  rcf::EnableDispatch();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    return rcf::cli::Run(args, {std::cin, std::cout, std::cerr});
  } catch (const std::exception& e) {
    std::cerr << rcf::cli::ProgramName << ": " << e.what() << '\n';
    return 1;
  }
}
