// The debug message box on the current window system, owned as the state in force says.
#include "platform/DebugBox.h"

#include <string>

#include "platform/WindowSystem.h"

namespace rcf {

void SetDebugBoxOwner(const platform::Window* owner) {
  platform::PlatformScope::InForce().debugBoxOwner = owner;
}

void ShowDebugText(std::string_view s) {
  platform::MessageBoxRequest box;
  box.owner = platform::PlatformScope::InForce().debugBoxOwner;
  box.caption = "String-Debug";
  box.text = std::string(s);
  platform::Current().showMessageBox(box);
}

}  // namespace rcf
