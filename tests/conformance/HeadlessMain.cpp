// Runs a test program against the headless window system.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/conformance/Backend.h"

namespace rcf::test {

namespace {
Backend backend;
}

const Backend& TheBackend() { return backend; }

}  // namespace rcf::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  rcf::platform::HeadlessWindowSystem system;
  rcf::platform::HeadlessUserInput user(system);
  rcf::platform::SetCurrent(&system);
  rcf::test::backend = {"headless", &system, &user, &system};
  const int result = RUN_ALL_TESTS();
  rcf::platform::SetCurrent(nullptr);
  return result;
}
