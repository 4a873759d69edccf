// rcfilter: the RC filter calculator window, on Qt 6.
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/rcfilter/CommandLine.h"
#include "app/rcfilter/Program.h"
#include "platform/qt/QtWindowSystem.h"

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string commandLine = rcf::JoinCommandLine(argc, argv);
  // Qt reads options of its own from the arguments (-display, -reverse, -qwindowtitle, ...);
  // every argument belongs to the program, so Qt sees the program's name only.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  auto windows = rcf::platform::CreateQtWindowSystem(qtArgc, qtArgv);
  rcf::platform::SetCurrent(windows.get());
  try {
    return rcf::RunProgram(commandLine);
  } catch (const std::exception& e) {
    rcf::ShowFatalError(Demangled(typeid(e)).c_str(), e.what());
  } catch (...) {
    rcf::ShowFatalError("unknown exception", "");
  }
  std::_Exit(1);  // the scheme is not taken down after a fatal error
}
