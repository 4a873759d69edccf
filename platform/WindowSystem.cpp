// The window layer's state in force (the current window system and the debug box's owner), and
// the Tab order rule both backends share.
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "platform/Picture.h"

namespace rcf::platform {

namespace {
PlatformState processState;  // in force outside every scope
PlatformState* inForce = &processState;
}  // namespace

PlatformScope::PlatformScope(PlatformState& state) : previous_(inForce) { inForce = &state; }

PlatformScope::~PlatformScope() { inForce = previous_; }

PlatformState& PlatformScope::InForce() { return *inForce; }

WindowSystem::~WindowSystem() {
  if (inForce->windows == this) inForce->windows = nullptr;
}

WindowSystem& Current() {
  assert(inForce->windows != nullptr && "no window system installed");
  return *inForce->windows;
}

void SetCurrent(WindowSystem* system) { inForce->windows = system; }

bool HasCurrent() { return inForce->windows != nullptr; }

int NextTabStop(const std::vector<TabCandidate>& controls, int current, bool forward) {
  const int count = static_cast<int>(controls.size());
  if (count == 0) return -1;
  // Tab numbers first; equal numbers keep their creation order.
  std::vector<int> order(controls.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return controls[static_cast<std::size_t>(a)].tabNumber <
           controls[static_cast<std::size_t>(b)].tabNumber;
  });
  int position = -1;
  for (int i = 0; i < count; ++i) {
    if (order[static_cast<std::size_t>(i)] == current) position = i;
  }
  if (position < 0) position = forward ? count - 1 : 0;  // so that the first step lands on an end
  for (int step = 1; step <= count; ++step) {
    const int i = ((position + (forward ? step : -step)) % count + count) % count;
    const int candidate = order[static_cast<std::size_t>(i)];
    if (controls[static_cast<std::size_t>(candidate)].eligible) return candidate;
  }
  return -1;
}

std::unique_ptr<CanvasControl> WindowSystem::createCanvas(Window&) { return nullptr; }
std::unique_ptr<ButtonControl> WindowSystem::createButton(Window&) { return nullptr; }
std::unique_ptr<TableControl> WindowSystem::createTable(Window&) { return nullptr; }
std::string WindowSystem::askSavePath(const SaveFileRequest&) { return {}; }
Rect WindowSystem::workArea(const Window*) {
  const Size screen = screenSize();
  return {0, 0, screen.width, screen.height};
}

}  // namespace rcf::platform
