// The process-wide current window system.
#include "platform/WindowSystem.h"

#include <cassert>

namespace rcf::platform {

namespace {
WindowSystem* current = nullptr;
}

WindowSystem& Current() {
  assert(current != nullptr && "no window system installed");
  return *current;
}

void SetCurrent(WindowSystem* system) { current = system; }

bool HasCurrent() { return current != nullptr; }

}  // namespace rcf::platform
