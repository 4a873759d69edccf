// The process-wide current window system, and the Tab order rule both backends share.
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "platform/Picture.h"

namespace rcf::platform {

namespace {
WindowSystem* current = nullptr;
}

WindowSystem::~WindowSystem() {
  if (current == this) current = nullptr;
}

WindowSystem& Current() {
  assert(current != nullptr && "no window system installed");
  return *current;
}

void SetCurrent(WindowSystem* system) { current = system; }

bool HasCurrent() { return current != nullptr; }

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

}  // namespace rcf::platform
