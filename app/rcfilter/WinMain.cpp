// rcfilter.exe: the RC filter calculator window, on the Win32 API. The command line is the one
// Windows keeps for the process, and the fatal-error box names the program's module file.
#include "app/rcfilter/Program.h"
#include "platform/win32/Win32WindowSystem.h"
#include "ui/Session.h"

int main() {
  auto windows = rcf::platform::CreateWin32WindowSystem();
  rcf::Session session(*windows);
  rcf::SessionScope visible(session);
  return rcf::RunProgramOrDie(rcf::platform::win32::ProcessCommandLine(),
                              rcf::platform::win32::ModuleFileName());
}
