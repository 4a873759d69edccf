// rcfilter: the RC filter calculator window, on Qt 6.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/rcfilter/CommandLine.h"
#include "app/rcfilter/Program.h"
#include "platform/Cp1251.h"
#include "platform/qt/QtWindowSystem.h"
#include "ui/Session.h"

int main(int argc, char** argv) {
  const std::string commandLine = rcf::JoinCommandLine(argc, argv);
  // Qt reads options of its own from the arguments (-display, -reverse, -qwindowtitle, ...);
  // every argument belongs to the program, so Qt sees the program's name only.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  auto windows = rcf::platform::CreateQtWindowSystem(qtArgc, qtArgv);
  rcf::Session session(*windows);
  rcf::SessionScope visible(session);
  std::error_code error;
  const std::string module = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return rcf::RunProgramOrDie(commandLine, rcf::ToCp1251(module));
}
