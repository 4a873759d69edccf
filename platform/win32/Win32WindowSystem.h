// The window system on the plain Win32 API (user32, gdi32, comctl32), and the scripted user that
// drives it with window messages. Nothing of Windows shows through this header.
#pragma once

#include <memory>
#include <string>

#include "platform/UserInput.h"
#include "platform/WindowSystem.h"

namespace rcf::platform {

// Registers the common controls and the window classes; one such system per process.
std::unique_ptr<WindowSystem> CreateWin32WindowSystem();

// For tests: a user that types, pastes, picks and closes by sending the messages the system
// would send for the real keyboard and mouse; message boxes are dismissed by the script from
// then on. Built in the library rcf_win32_input.
std::unique_ptr<UserInput> CreateWin32UserInput(WindowSystem& win32System);

namespace win32 {

// The process's command line as Windows keeps it, in Windows-1251.
std::string ProcessCommandLine();
// The full path of the program's own module file, in Windows-1251.
std::string ModuleFileName();

}  // namespace win32

}  // namespace rcf::platform
