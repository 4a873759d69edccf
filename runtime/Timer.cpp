// The timer element on a platform timer.
#include "runtime/Timer.h"

#include "platform/WindowSystem.h"

namespace rcf {

Timer::Timer() : platformTimer_(platform::Current().createTimer([this] { tick(); })) {}

Timer::~Timer() {
  platformTimer_->setEnabled(false);
  platformTimer_.reset();
}

void Timer::SetInterval(int milliseconds) { platformTimer_->setInterval(milliseconds); }

void Timer::SetEnable(bool enable) { platformTimer_->setEnabled(enable); }

void Timer::SetAutoStop(std::int32_t ticks) {
  autoStop_ = ticks;
  ticksLeft_ = ticks;
}

bool Timer::Running() const { return platformTimer_->enabled(); }

void Timer::tick() {
  ++busy_;
  if (busy_ > 1) {
    // An earlier tick's chain is still running (it opened a nested event loop).
    if (!QueueTicks) --busy_;
    return;
  }
  try {
    for (;;) {
      if (ticksLeft_ >= 0) --ticksLeft_;
      const bool last = ticksLeft_ == 0;
      FireNull(outTimer);
      if (last) {
        busy_ = 0;  // ticks queued meanwhile are discarded
        platformTimer_->setEnabled(false);
        FireNull(outStop);
      }
      if (busy_ > 0) --busy_;
      if (busy_ == 0) return;
    }
  } catch (...) {
    // The chain failed: no tick is in hand any more, so later ticks are handled again.
    busy_ = 0;
    throw;
  }
}

}  // namespace rcf
