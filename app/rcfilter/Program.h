// The window program's life: the information box for "/ih", otherwise the calculator built,
// started, run in the event loop until its window closes, and taken down.
#pragma once

#include <string_view>

namespace rcf {

// Runs on the current window system; returns the exit code.
int RunProgram(std::string_view commandLine);

// Shows the fatal-error box for an exception that escaped every handler.
void ShowFatalError(const char* className, std::string_view message);

}  // namespace rcf
