// The window system on Qt 6 Widgets, and the scripted user that drives it with real key and
// mouse events. Nothing of Qt shows through this header.
#pragma once

#include <memory>

#include "platform/UserInput.h"
#include "platform/WindowSystem.h"

namespace rcf::platform {

// Makes the process's application object; argc and argv must outlive the system, and there is
// one such system per process.
std::unique_ptr<WindowSystem> CreateQtWindowSystem(int& argc, char** argv);

// For tests: a user that types, pastes, picks and closes through Qt's test events; message boxes
// are dismissed by the script from then on. Built in the library rcf_qt_input.
std::unique_ptr<UserInput> CreateQtUserInput(WindowSystem& qtSystem);

}  // namespace rcf::platform
