// Timer: turns the window system's periodic timer into scheme events and stops itself after a set
// number of ticks. It has no points that others link to.
//   tick (from the event loop) -> fires a null on outTimer; on the AutoStop-th tick it then stops
//                the platform timer and fires a null on outStop. A tick that arrives while an
//                earlier one is still being handled (its chain ran a nested event loop, e.g. a
//                modal message box) is dropped, or with QueueTicks handled right after that chain.
//   SetInterval, SetEnable -> act on the platform timer only.
//   SetAutoStop, QueueTicks -> stored settings.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Link.h"

namespace rcf {

namespace platform {
class Timer;
}

class Timer {
 public:
  // Needs the current window system: the platform timer is created here, stopped, 1000 ms.
  Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  // A running timer restarts with the new period; a stopped one stays stopped.
  void SetInterval(int milliseconds);
  void SetEnable(bool enable);
  // Ticks until the automatic stop; 0 (or less) means never.
  void SetAutoStop(std::int32_t ticks);

  std::int32_t AutoStop() const { return autoStop_; }
  std::int32_t TicksLeft() const { return ticksLeft_; }
  std::int32_t Busy() const { return busy_; }
  bool Running() const;

  bool QueueTicks = false;
  TLink outTimer;
  TLink outStop;

 private:
  void tick();

  std::int32_t busy_ = 0;
  std::unique_ptr<platform::Timer> platformTimer_;
  std::int32_t ticksLeft_ = 0;
  std::int32_t autoStop_ = 0;
};

}  // namespace rcf
