// Runs a test program against the headless window system.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/conformance/Backend.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  rcf::platform::HeadlessWindowSystem system;
  rcf::platform::HeadlessUserInput user(system);
  return rcf::test::RunAllTests({"headless", &system, &user, &system});
}
