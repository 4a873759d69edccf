// Runs a test program against the Qt window system, driven by real events.
#include <gtest/gtest.h>

#include "platform/qt/QtWindowSystem.h"
#include "tests/conformance/Backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  auto system = rcf::platform::CreateQtWindowSystem(argc, argv);
  auto user = rcf::platform::CreateQtUserInput(*system);
  return rcf::test::RunAllTests({"qt", system.get(), user.get(), nullptr});
}
