// Runs a test program in a browser page against the web window system; the page finds the
// result in window.rcfTestResult once every test has run.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include "platform/web/WebUserInput.h"
#include "platform/web/WebWindowSystem.h"
#include "tests/conformance/Backend.h"

EM_JS(void, rcf_report_result, (int result), { window.rcfTestResult = result; });

// A page cannot run the browser's loop inside a call: the tests that need time to pass inside one
// (a blocking event loop, a box that waits) cannot run here; neither can those of a close button
// or a border to drag, which the page's windows do not have. Nor can a page ask for a path and wait
// for it: its save dialog asks after the program has written the file, which the page's own test
// checks.
constexpr const char* NotInAPage =
    "-ControlTest.TimersTickFromTheRunningLoopAndStopWhenDisabled"
    ":ControlTest.AFailureInAHandlerLeavesTheEventLoop"
    ":ControlTest.AModalBoxRunsTheLoopWhileItIsOpen"
    ":ControlTest.ATickThatComesWhileItsHandlerShowsAModalBoxIsDeliveredInsideIt"
    ":ControlTest.ARefusedCloseKeepsTheWindowAndAnAcceptedOneEndsTheLoop"
    ":ControlTest.AFixedFrameAndSizeLimitsKeepTheSize"
    ":ControlTest.TheSaveDialogAnswersThePathTheUserGives";

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(filter) = NotInAPage;
  // The page lives on after main returns, and so do they.
  static rcf::platform::WebWindowSystem system;
  static rcf::platform::WebUserInput user(system);
  const int result = rcf::test::RunAllTests({"web", &system, &user, nullptr});
  rcf_report_result(result);
  return result;
}
