// The backend every test of a program runs against, set once by that program's main.
#include "tests/conformance/Backend.h"

#include <gtest/gtest.h>

namespace rcf::test {

namespace {
Backend current;
}

const Backend& TheBackend() { return current; }

int RunAllTests(const Backend& backend) {
  current = backend;
  platform::SetCurrent(backend.system);
  const int result = RUN_ALL_TESTS();
  platform::SetCurrent(nullptr);
  current = {};
  return result;
}

}  // namespace rcf::test
