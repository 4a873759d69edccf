// Runs a test program against the Win32 window system (under Wine on Linux), driven by the
// messages the keyboard and mouse would bring.
#include <gtest/gtest.h>

#include "platform/win32/Win32WindowSystem.h"
#include "tests/conformance/Backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto system = rcf::platform::CreateWin32WindowSystem();
  auto user = rcf::platform::CreateWin32UserInput(*system);
  return rcf::test::RunAllTests({"win32", system.get(), user.get(), nullptr});
}
