// The timer element on the headless virtual clock: automatic stop, running until disabled,
// Interval without Enable, and a tick that arrives while a tick's chain shows a modal box.
#include "runtime/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/DebugBox.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

class TimerTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    platform::SetCurrent(&system);
    makeTimer();
  }
  void TearDown() override {
    timer.reset();
    platform::SetCurrent(nullptr);
    DispatchTest::TearDown();
  }

  // A fresh element; times in the log count from its creation.
  void makeTimer() {
    timer = std::make_unique<Timer>();
    timer->outTimer = MakeLink<&TimerTest::onTimer>(0, this);
    timer->outStop = MakeLink<&TimerTest::onStop>(0, this);
    origin = system.now();
    log.clear();
  }
  std::string at() const {
    std::string text = "@";
    text += std::to_string(system.now() - origin);
    return text;
  }

  void onTimer(TData& d, std::uint16_t) {
    log.push_back("timer" + at() + ":" + Describe(d));
    if (showBoxOnFirstTick && !boxShown) {
      boxShown = true;
      ShowDebugText("busy");  // modal: the event loop runs while it is open
      log.push_back("box closed" + at());
    }
  }
  void onStop(TData& d, std::uint16_t) { log.push_back("stop" + at() + ":" + Describe(d)); }

 public:
  void throwOnce(TData&, std::uint16_t) {
    log.push_back("throw" + at());
    if (log.size() == 1) throw std::runtime_error("chain failed");
  }

 protected:
  platform::HeadlessWindowSystem system;
  std::unique_ptr<Timer> timer;
  std::int64_t origin = 0;
  bool showBoxOnFirstTick = false;
  bool boxShown = false;
};

struct AutoStopCase {
  std::int32_t autoStop;
  std::vector<std::string> events;  // in the first 45 ms, with a period of 10 ms
};

TEST_F(TimerTest, StopsItselfAfterAutoStopTicks) {
  const AutoStopCase cases[] = {
      {1, {"timer@10:null", "stop@10:null"}},
      {3, {"timer@10:null", "timer@20:null", "timer@30:null", "stop@30:null"}},
      {0, {"timer@10:null", "timer@20:null", "timer@30:null", "timer@40:null"}},
      {-2, {"timer@10:null", "timer@20:null", "timer@30:null", "timer@40:null"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoStop);
    makeTimer();
    timer->SetInterval(10);
    timer->SetEnable(true);
    timer->SetAutoStop(c.autoStop);
    timer->QueueTicks = false;
    system.advance(9);
    EXPECT_TRUE(log.empty());  // one period after the start at the earliest
    system.advance(36);
    EXPECT_EQ(log, c.events);
    if (c.autoStop > 0) {
      EXPECT_EQ(timer->TicksLeft(), 0);
      EXPECT_FALSE(timer->Running());
      system.advance(1000);
      EXPECT_EQ(log, c.events);  // stopped for good
    }
  }
}

TEST_F(TimerTest, WithoutAutoStopTicksUntilDisabled) {
  timer->SetInterval(10);
  timer->SetEnable(true);
  timer->SetAutoStop(0);
  system.advance(1000);
  EXPECT_EQ(log.size(), 100u);
  EXPECT_EQ(log.back(), "timer@1000:null");
  timer->SetEnable(false);
  system.advance(1000);
  EXPECT_EQ(log.size(), 100u);
}

TEST_F(TimerTest, IntervalAloneDoesNotStartIt) {
  timer->SetInterval(10);
  timer->SetAutoStop(1);
  system.advance(100);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(timer->Running());

  timer->SetEnable(true);
  system.advance(10);
  EXPECT_EQ(log, (std::vector<std::string>{"timer@110:null", "stop@110:null"}));
}

TEST_F(TimerTest, NewIntervalRestartsARunningTimer) {
  timer->SetEnable(true);  // the period starts at 1000 ms
  system.advance(999);
  EXPECT_TRUE(log.empty());
  timer->SetInterval(20);
  system.advance(19);
  EXPECT_TRUE(log.empty());
  system.advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"timer@1019:null"});
}

struct NestedCase {
  bool queueTicks;
  std::vector<std::string> events;
};

// The first tick's chain opens a box; while it is open the clock passes the next tick, which the
// nested event loop delivers in the middle of the chain.
TEST_F(TimerTest, ATickDuringTheChainIsDroppedOrHandledRightAfterIt) {
  const NestedCase cases[] = {
      {false, {"timer@10:null", "box closed@25", "timer@30:null"}},
      {true, {"timer@10:null", "box closed@25", "timer@25:null", "timer@30:null"}},
  };
  system.setWhileMessageBoxOpen([this](const platform::MessageBoxRequest&) {
    system.advance(15);  // the user leaves the box open for 15 ms
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queueTicks);
    makeTimer();
    system.clearMessageBoxes();
    showBoxOnFirstTick = true;
    boxShown = false;
    timer->SetInterval(10);
    timer->SetEnable(true);
    timer->SetAutoStop(0);
    timer->QueueTicks = c.queueTicks;

    system.advance(10);  // the first tick, and the one at 20 inside its box
    EXPECT_EQ(system.messageBoxes().size(), 1u);
    EXPECT_EQ(timer->Busy(), 0);
    system.advance(5);  // the next regular tick, at 30
    EXPECT_EQ(log, c.events);
  }
}

TEST_F(TimerTest, QueuedTicksAreDiscardedByTheAutomaticStop) {
  system.setWhileMessageBoxOpen([this](const platform::MessageBoxRequest&) {
    system.advance(30);  // three more ticks come while the box is open
  });
  showBoxOnFirstTick = true;
  timer->SetInterval(10);
  timer->SetEnable(true);
  timer->SetAutoStop(2);
  timer->QueueTicks = true;
  system.advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"timer@10:null", "box closed@40", "timer@40:null",
                                           "stop@40:null"}));
  EXPECT_EQ(timer->Busy(), 0);
}

// A failing chain leaves the tick through the event loop; the element must not stay busy, or
// every later tick would be dropped.
TEST_F(TimerTest, AFailedChainLeavesTheTimerReadyForTheNextTick) {
  for (const bool queue : {false, true}) {
    SCOPED_TRACE(queue);
    makeTimer();
    timer->outTimer = MakeLink<&TimerTest::throwOnce>(0, this);
    timer->SetInterval(10);
    timer->SetEnable(true);
    timer->QueueTicks = queue;
    EXPECT_THROW(system.advance(10), std::runtime_error);
    EXPECT_EQ(timer->Busy(), 0);
    system.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"throw@10", "throw@20", "throw@30"}));
  }
}

TEST_F(TimerTest, DestroyingTheElementReleasesItsTimer) {
  timer->SetInterval(10);
  timer->SetEnable(true);
  timer.reset();
  system.advance(100);  // nothing left to tick
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace rcf
