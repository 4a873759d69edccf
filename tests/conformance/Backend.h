// The window system a test program runs against. Each program links one backend's main: the
// headless one or the Qt one; the tests themselves are the same.
#pragma once

#include <string>

#include "platform/UserInput.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace rcf::test {

struct Backend {
  std::string name;
  platform::WindowSystem* system = nullptr;
  platform::UserInput* user = nullptr;
  platform::HeadlessWindowSystem* headless = nullptr;  // null for Qt: what only memory can fake
};

const Backend& TheBackend();

// Makes BACKEND the current window system and the tests' backend, runs every test, and clears
// both again before the backend is destroyed.
int RunAllTests(const Backend& backend);

}  // namespace rcf::test
