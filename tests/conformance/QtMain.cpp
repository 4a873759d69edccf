// Runs a test program against the Qt window system, driven by real events.
#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/QtWindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::test {

namespace {
Backend backend;
}

const Backend& TheBackend() { return backend; }

}  // namespace rcf::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  auto system = rcf::platform::CreateQtWindowSystem(argc, argv);
  auto user = rcf::platform::CreateQtUserInput(*system);
  rcf::platform::SetCurrent(system.get());
  rcf::test::backend = {"qt", system.get(), user.get(), nullptr};
  const int result = RUN_ALL_TESTS();
  rcf::platform::SetCurrent(nullptr);
  user.reset();
  system.reset();
  return result;
}
