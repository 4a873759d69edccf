// The headless window system's own machinery: the shared Tab order rule, posted events and the
// idle-ending loop, and handles that outlive what they stand for.
#include "platform/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {
namespace {

TEST(NextTabStopTest, WalksTheEligibleControlsByTabNumberAndWrapsAround) {
  struct Case {
    std::vector<TabCandidate> controls;
    int current;
    bool forward;
    int expected;
  };
  const Case cases[] = {
      {{{0, true}, {1, true}, {2, true}}, 0, true, 1},
      {{{0, true}, {1, true}, {2, true}}, 2, true, 0},
      {{{0, true}, {1, true}, {2, true}}, 0, false, 2},
      {{{0, true}, {1, false}, {2, true}}, 0, true, 2},   // a label is skipped
      {{{0, true}, {1, true}, {2, true}}, -1, true, 0},   // nothing focused: the first
      {{{0, true}, {1, true}, {2, true}}, -1, false, 2},  // or, backwards, the last
      {{{5, true}, {1, true}, {3, true}}, 1, true, 2},    // numbers, not creation, decide
      {{{5, true}, {1, true}, {3, true}}, 0, true, 1},
      {{{1, true}, {1, true}}, 0, true, 1},   // equal numbers keep creation order
      {{{0, true}, {1, false}}, 0, true, 0},  // the only stop stays
      {{{0, false}, {1, false}}, 0, true, -1},
      {{}, -1, true, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTabStop(c.controls, c.current, c.forward), c.expected)
        << "current " << c.current << (c.forward ? " forward" : " backward");
  }
}

TEST(HeadlessEventsTest, PostedEventsRunInOrderBeforeTheClockMovesOn) {
  HeadlessWindowSystem system;
  std::vector<std::string> log;
  auto timer = system.createTimer([&] { log.push_back("tick@" + std::to_string(system.now())); });
  timer->setInterval(10);
  timer->setEnabled(true);
  system.post([&] {
    log.push_back("a");
    system.post([&] { log.push_back("c"); });  // posted while handling: same pass, after b
  });
  system.post([&] { log.push_back("b"); });
  system.advance(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "tick@10"}));
}

TEST(HeadlessEventsTest, TheLoopRunsPostedEventsAndEndsWhenNothingIsLeft) {
  HeadlessWindowSystem system;
  int runs = 0;
  system.post([&] { ++runs; });
  system.post([&] { ++runs; });
  system.runEventLoop();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(system.quitRequested());
}

TEST(HeadlessHandlesTest, ControlsOutlivingTheirWindowsHandleReportAndStayHarmless) {
  HeadlessWindowSystem system;
  auto window = system.createWindow(nullptr);
  auto edit = system.createEdit(*window);
  int gone = 0;
  edit->setOnDestroyed([&] { ++gone; });
  window.reset();
  EXPECT_EQ(gone, 1);
  EXPECT_FALSE(edit->exists());
  edit->setFocus();
  edit->setText("5");
  EXPECT_EQ(edit->text(), "");
}

TEST(HeadlessHandlesTest, HandlesOutlivingTheSystemCanStillBeReleased) {
  auto system = std::make_unique<HeadlessWindowSystem>();
  auto window = system->createWindow(nullptr);
  auto edit = system->createEdit(*window);
  window->setVisible(true);
  system.reset();
  // No window is active without a system; the sanitizer build checks that nothing freed is read.
  EXPECT_FALSE(window->active());
  EXPECT_FALSE(edit->hasFocus());
  edit.reset();
  window.reset();
}

// Run under the sanitizer build: each of these read freed memory before.
TEST(HeadlessHandlesTest, ATimerOutlivingTheSystemCanStillBeUsedAndReleased) {
  auto system = std::make_unique<HeadlessWindowSystem>();
  int ticks = 0;
  auto timer = system->createTimer([&] { ++ticks; });
  timer->setInterval(10);
  timer->setEnabled(true);
  system->advance(10);
  system.reset();
  EXPECT_FALSE(timer->enabled());
  timer->setInterval(5);
  timer->setEnabled(true);
  timer.reset();
  EXPECT_EQ(ticks, 1);
}

TEST(HeadlessHandlesTest, ATickHandlerMayDestroyItsOwnTimer) {
  HeadlessWindowSystem system;
  std::unique_ptr<Timer> timer;
  std::vector<std::string> seen;
  const std::string words(64, 'w');  // big enough to live on the heap inside the handler
  timer = system.createTimer([&timer, &seen, words] {
    timer.reset();
    seen.push_back(words);  // the handler's own state, read after its timer is gone
  });
  timer->setInterval(10);
  timer->setEnabled(true);
  system.advance(100);
  EXPECT_EQ(seen, std::vector<std::string>{words});
}

TEST(HeadlessHandlesTest, ADestroyedSystemIsNoLongerTheCurrentOne) {
  auto system = std::make_unique<HeadlessWindowSystem>();
  HeadlessWindowSystem other;
  SetCurrent(system.get());
  system.reset();
  EXPECT_FALSE(HasCurrent());
  SetCurrent(&other);
  { HeadlessWindowSystem unrelated; }
  EXPECT_EQ(&Current(), &other);
  SetCurrent(nullptr);
}

TEST(HeadlessHandlesTest, AChoiceReportPendingForAReleasedListIsDropped) {
  HeadlessWindowSystem system;
  auto window = system.createWindow(nullptr);
  window->setVisible(true);
  auto list = system.createComboBox(*window, false);
  list->setVisible(true);
  list->addItem("a");
  int reports = 0;
  list->setOnUserChoice([&] { ++reports; });
  dynamic_cast<HeadlessComboBox&>(*list).choose(0);
  list.reset();
  system.processEvents();
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace rcf::platform
