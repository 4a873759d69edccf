// Virtual-clock timers, recorded message boxes and the idle-ending event loop of the headless layer.
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>

namespace rcf::platform {

struct HeadlessWindowSystem::TimerSlot {
  std::function<void()> onTick;
  int interval = 1000;
  bool enabled = false;
  std::int64_t due = 0;
};

class HeadlessTimer : public Timer {
 public:
  HeadlessTimer(HeadlessWindowSystem& system, std::function<void()> onTick) : system_(system) {
    slot_.onTick = std::move(onTick);
    system_.timers_.push_back(&slot_);
  }
  ~HeadlessTimer() override {
    auto& list = system_.timers_;
    list.erase(std::remove(list.begin(), list.end(), &slot_), list.end());
  }
  void setInterval(int milliseconds) override {
    slot_.interval = milliseconds;
    if (slot_.enabled) restart();
  }
  void setEnabled(bool enabled) override {
    if (enabled && !slot_.enabled) {
      slot_.enabled = true;
      restart();
    } else if (!enabled) {
      slot_.enabled = false;
    }
  }
  bool enabled() const override { return slot_.enabled; }
  int interval() const override { return slot_.interval; }

 private:
  void restart() { slot_.due = system_.now_ + period(slot_); }
  static int period(const HeadlessWindowSystem::TimerSlot& slot) {
    return std::max(slot.interval, 1);  // a zero period must not stall the clock
  }
  friend class HeadlessWindowSystem;

  HeadlessWindowSystem& system_;
  HeadlessWindowSystem::TimerSlot slot_;
};

HeadlessWindowSystem::HeadlessWindowSystem(Size screen, int dpi) : screen_(screen), dpi_(dpi) {}

HeadlessWindowSystem::~HeadlessWindowSystem() = default;

void HeadlessWindowSystem::showMessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (whileBoxOpen_) whileBoxOpen_(request);
}

std::unique_ptr<Timer> HeadlessWindowSystem::createTimer(std::function<void()> onTick) {
  return std::make_unique<HeadlessTimer>(*this, std::move(onTick));
}

HeadlessWindowSystem::TimerSlot* HeadlessWindowSystem::nextDue(std::int64_t until) {
  TimerSlot* best = nullptr;
  for (TimerSlot* slot : timers_) {
    if (slot->enabled && slot->due <= until && (best == nullptr || slot->due < best->due)) {
      best = slot;
    }
  }
  return best;
}

void HeadlessWindowSystem::advance(std::int64_t milliseconds) {
  const std::int64_t target = now_ + milliseconds;
  while (TimerSlot* slot = nextDue(target)) {
    now_ = std::max(now_, slot->due);
    slot->due += std::max(slot->interval, 1);
    // The handler may destroy the timer or advance the clock itself (a nested loop): the slot is
    // not touched after this call.
    slot->onTick();
  }
  now_ = std::max(now_, target);
}

void HeadlessWindowSystem::runEventLoop() {
  quitRequested_ = false;
  while (!quitRequested_) {
    TimerSlot* slot = nextDue(INT64_MAX);
    if (slot == nullptr) break;
    advance(slot->due - now_);
  }
}

}  // namespace rcf::platform
