// rcfilter.exe: the RC filter calculator window, on the Win32 API. The command line is the one
// Windows keeps for the process, and the fatal-error box names the program's module file.
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/rcfilter/CommandLine.h"
#include "app/rcfilter/Program.h"
#include "platform/Cp1251.h"
#include "platform/win32/Win32WindowSystem.h"

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

void ShowFatalError(const std::string& className, std::string_view message) {
  rcf::platform::MessageBoxRequest box;
  box.icon = rcf::platform::MessageIcon::Error;
  // The failing address is not known once the exception has been caught: 0 stands for it.
  box.text = rcf::FatalErrorText(className, rcf::platform::win32::ModuleFileName(), 0,
                                 rcf::ToCp1251(message));
  rcf::platform::Current().showMessageBox(box);
}

}  // namespace

int main() {
  auto windows = rcf::platform::CreateWin32WindowSystem();
  rcf::platform::SetCurrent(windows.get());
  try {
    return rcf::RunProgram(rcf::platform::win32::ProcessCommandLine());
  } catch (const std::exception& e) {
    ShowFatalError(Demangled(typeid(e)), e.what());
  } catch (...) {
    ShowFatalError("unknown exception", "");
  }
  std::_Exit(1);  // the scheme is not taken down after a fatal error
}
