// The window program's life: the information box for "/ih", otherwise the calculator built,
// started, run in the event loop until its window closes, and taken down.
#pragma once

#include <string_view>

namespace rcf {

// Runs on the current window system; returns the exit code.
int RunProgram(std::string_view commandLine);

// RunProgram; an exception that escapes every handler shows the fatal-error box naming the module
// MODULEPATH (Windows-1251) and ends the process with exit code 1, the scheme left as it is.
int RunProgramOrDie(std::string_view commandLine, std::string_view modulePath);

}  // namespace rcf
