// The debug message box "String-Debug": the modal box the formula element shows its calculation
// errors in, owned by the program's main window while there is one.
#pragma once

#include <string_view>

namespace rcf {

namespace platform {
class Window;
}

// The window that owns the debug box in the window layer state in force; null when none.
void SetDebugBoxOwner(const platform::Window* owner);
// A modal box "String-Debug" with s as its message, on the current window system.
void ShowDebugText(std::string_view s);

}  // namespace rcf
