// The window program's life from the command line to the exit code.
#include "app/rcfilter/Program.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/rcfilter/CommandLine.h"
#include "platform/Cp1251.h"
#include "platform/WindowSystem.h"
#include "scheme/RcFilterScheme.h"

namespace rcf {

namespace {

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
  auto* scheme = new RcFilterScheme();
  scheme->MainWindow->Start();
  {
    const auto benchQuit = QuitAfterFirstResults(*scheme);
    RunMessageLoop();
  }
  delete scheme;
  return 0;
}

void ShowFatalError(const char* className, std::string_view message) {
  std::error_code error;
  const std::string module = std::filesystem::read_symlink("/proc/self/exe", error).string();
  platform::MessageBoxRequest box;
  box.icon = platform::MessageIcon::Error;
  // The failing address is not known once the exception has been caught: 0 stands for it.
  box.text = FatalErrorText(className, ToCp1251(module), 0, ToCp1251(message));
  platform::Current().showMessageBox(box);
}

}  // namespace rcf
