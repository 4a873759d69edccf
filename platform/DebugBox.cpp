// The debug message box on the current window system.
#include "platform/DebugBox.h"

#include <string>

#include "platform/WindowSystem.h"

namespace rcf {

namespace {
const platform::Window* debugBoxOwner = nullptr;
}  // namespace

void SetDebugBoxOwner(const platform::Window* owner) { debugBoxOwner = owner; }

void ShowDebugText(std::string_view s) {
  platform::MessageBoxRequest box;
  box.owner = debugBoxOwner;
  box.caption = "String-Debug";
  box.text = std::string(s);
  platform::Current().showMessageBox(box);
}

}  // namespace rcf
