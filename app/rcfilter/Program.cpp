// The window program's life from the command line to the exit code.
#include "app/rcfilter/Program.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/rcfilter/CommandLine.h"
#include "app/rcfilter/DesignTools.h"
#include "app/rcfilter/SpokenNames.h"
#include "platform/Cp1251.h"
#include "platform/WindowSystem.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

namespace {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

// For the start-up benchmark only: with this variable set to 1 the program quits as soon as the
// first results are shown. Nothing a user does sets it.
constexpr const char* QuitAfterStartVariable = "RCFILTER_BENCH_QUIT_AFTER_FIRST_RESULTS";

void ShowInformation() {
  platform::MessageBoxRequest box;
  box.caption = "Scheme Info";
  box.text = "Сделано в редакторе схем."_cp;
  platform::Current().showMessageBox(box);
}

std::unique_ptr<platform::Timer> QuitAfterFirstResults(const RcFilterScheme& scheme) {
  const char* flag = std::getenv(QuitAfterStartVariable);
  if (flag == nullptr || std::string_view(flag) != "1") return nullptr;
  auto poll = platform::Current().createTimer([&scheme] {
    if (scheme.ResultFreq->Text() != "0") platform::Current().quit();
  });
  poll->setInterval(1);
  poll->setEnabled(true);
  return poll;
}

}  // namespace

int RunProgram(std::string_view commandLine) {
  if (FirstArgument(commandLine) == "/ih") {
    ShowInformation();
    return 0;
  }
  // Owned by hand: after an exception that escapes everything the scheme is deliberately not
  // taken down (its elements may be in the middle of a chain).
  MainScheme() = new RcFilterScheme();
  RcFilterScheme* scheme = MainScheme();
  NameForScreenReaders(*scheme);
  {
    // Its windows close before the calculator is taken down.
    DesignTools tools(*scheme);
    scheme->MainWindow->Start();
    const auto benchQuit = QuitAfterFirstResults(*scheme);
    RunMessageLoop();
  }
  delete MainScheme();
  return 0;
}

int RunProgramOrDie(std::string_view commandLine, std::string_view modulePath) {
  std::string className;
  std::string message;
  try {
    return RunProgram(commandLine);
  } catch (const std::exception& e) {
    className = ClassName(typeid(e));
    message = e.what();
  } catch (...) {
    className = "unknown exception";
  }
  platform::MessageBoxRequest box;
  box.icon = platform::MessageIcon::Error;
  // The failing address is not known once the exception has been caught: 0 stands for it.
  box.text = FatalErrorText(className, modulePath, 0, ToCp1251(message));
  platform::Current().showMessageBox(box);
  std::_Exit(1);  // the scheme is not taken down after a fatal error
}

}  // namespace rcf
