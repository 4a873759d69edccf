// Runs a test program against the Win32 window system (under Wine on Linux), driven by the
// messages the keyboard and mouse would bring.
#include <gtest/gtest.h>

#include "platform/win32/Win32WindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::test {

namespace {
Backend backend;
}

const Backend& TheBackend() { return backend; }

}  // namespace rcf::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto system = rcf::platform::CreateWin32WindowSystem();
  auto user = rcf::platform::CreateWin32UserInput(*system);
  rcf::platform::SetCurrent(system.get());
  rcf::test::backend = {"win32", system.get(), user.get(), nullptr};
  const int result = RUN_ALL_TESTS();
  rcf::platform::SetCurrent(nullptr);
  user.reset();
  system.reset();
  return result;
}
