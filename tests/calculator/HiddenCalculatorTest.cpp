// The hidden calculator beside the calculator on the screen: made before the visible scheme, from
// one of its handlers or after it, it leaves the visible window, its owner, its focus and its
// timers alone; and it answers an error for what its boxes and lists do not take.
#include "app/calculator/HiddenCalculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/headless/HeadlessControls.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"
#include "tests/conformance/Backend.h"
#include "ui/Session.h"

namespace rcf {
namespace {

using test::TheBackend;
using Texts = std::vector<std::string>;

// What a user of the visible window sees of it, and what only its owner knows.
struct Visible {
  bool exists = false;
  bool shown = false;
  bool ownsAppWindow = false;
  const platform::ApplicationWindow* appWindow = nullptr;
  bool appWindowShown = false;
  const platform::ApplicationWindow* owner = nullptr;  // headless only: the window's own record
  bool startTimerRunning = false;
  const platform::Control* focused = nullptr;
  Texts results;
  bool operator==(const Visible&) const = default;
};

class HiddenCalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user().whileMessageBoxOpen(
        [this](const platform::MessageBoxRequest& box) { boxes.push_back(box); });
  }
  void TearDown() override {
    hidden.reset();
    scheme.reset();
    user().whileMessageBoxOpen(nullptr);
  }

  platform::UserInput& user() { return *TheBackend().user; }
  // A page cannot let time pass inside a call: there the start-up tick never comes during a test.
  static bool TimePasses() { return TheBackend().name != "web"; }

  void Build() { scheme = std::make_unique<RcFilterScheme>(); }
  void LetTheStartUpTimerTick() {
    user().wait(30);
    for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user().wait(10);
    ASSERT_FALSE(scheme->StartTimer->Running());
  }

  Visible Look() {
    Visible v;
    MainForm& form = *scheme->MainWindow;
    v.exists = form.HasControl() && form.window().exists();
    if (!v.exists) return v;
    v.shown = form.window().visible();
    v.ownsAppWindow = form.OwnsAppWindow;
    v.appWindow = AppWindow();
    v.appWindowShown = v.appWindow != nullptr && v.appWindow->visible();
    if (auto* w = dynamic_cast<platform::HeadlessWindow*>(&form.window())) v.owner = w->owner();
    v.startTimerRunning = scheme->StartTimer->Running();
    v.focused = form.window().focusedControl();
    v.results = {scheme->ResultTau->Text(), scheme->Result95->Text(), scheme->ResultFreq->Text()};
    return v;
  }

  // The window on the screen owns the application window, shows both and still computes, with its
  // error box owned by its main window.
  void ExpectTheVisibleCalculatorWorks() {
    const Visible v = Look();
    ASSERT_TRUE(v.exists);
    EXPECT_TRUE(v.shown);
    EXPECT_TRUE(v.ownsAppWindow);
    ASSERT_NE(v.appWindow, nullptr);
    EXPECT_TRUE(v.appWindowShown);
    if (TheBackend().headless != nullptr) {
      EXPECT_EQ(v.owner, v.appWindow);
    }

    user().chooseItem(scheme->UnitR->list(), 1);
    user().chooseItem(scheme->UnitC->list(), 0);
    PasteOver(*scheme->EditR, "4.7");
    PasteOver(*scheme->EditC, "10");
    user().settle();
    EXPECT_EQ(Look().results, (Texts{"0.047", "0.141", "     3.388"}));
    boxes.clear();
    PasteOver(*scheme->EditR, "0");
    user().settle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "String-Debug");
    EXPECT_EQ(boxes[0].owner, &scheme->MainWindow->window());
  }

  void PasteOver(EditBox& box, std::string_view text) {
    box.edit().setSelection(0, static_cast<int>(box.edit().text().size()));
    user().paste(box.edit(), text);
  }

  static void ExpectTheHiddenOneComputes(HiddenCalculator& calculator) {
    const design::Results r = calculator.Compute("4.7", 1, "10", 0);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.tau, "0.047");
    EXPECT_EQ(r.frequency, "     3.388");
  }

  // The scheme on the screen in a session of its own, as the program's main makes it.
  Session visible{*TheBackend().system};
  SessionScope inForce{visible};
  std::unique_ptr<RcFilterScheme> scheme;
  std::unique_ptr<HiddenCalculator> hidden;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(HiddenCalculatorTest, MadeBeforeTheVisibleSchemeItLeavesTheVisibleWindowAlone) {
  hidden = std::make_unique<HiddenCalculator>();
  ExpectTheHiddenOneComputes(*hidden);
  Build();
  scheme->MainWindow->Start();
  const Visible started = Look();
  EXPECT_TRUE(started.ownsAppWindow);
  EXPECT_TRUE(started.startTimerRunning);

  ExpectTheHiddenOneComputes(*hidden);
  EXPECT_EQ(Look(), started);
  hidden.reset();
  EXPECT_EQ(Look(), started);

  if (TimePasses()) {
    LetTheStartUpTimerTick();
    EXPECT_TRUE(scheme->EditR->edit().hasFocus());
    EXPECT_EQ(Look().results, (Texts{"0.001", "0.003", "   159.236"}));
  }
  ExpectTheVisibleCalculatorWorks();
}

// Made, used and, for one of them, destroyed by a handler of the visible scheme while it starts.
class MakesHiddenCalculators {
 public:
  explicit MakesHiddenCalculators(std::unique_ptr<HiddenCalculator>& kept) : kept_(kept) {}
  void inStart(TData&, std::uint16_t) {
    {
      HiddenCalculator passing;
      first = passing.Compute("1", 1, "1", 2);
    }
    kept_ = std::make_unique<HiddenCalculator>();
    second = kept_->Compute("4.7", 1, "10", 0);
  }
  design::Results first, second;

 private:
  std::unique_ptr<HiddenCalculator>& kept_;
};

TEST_F(HiddenCalculatorTest, MadeFromAHandlerOfTheVisibleSchemeItLeavesTheVisibleWindowAlone) {
  Build();
  MakesHiddenCalculators maker(hidden);
  scheme->MainWindow->outStart = MakeLink<&MakesHiddenCalculators::inStart>(0, &maker);
  scheme->MainWindow->Start();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(maker.first.frequency, "159235668.790");
  EXPECT_EQ(maker.second.tau, "0.047");
  const Visible started = Look();
  // The visible start went on after the handler: the window is shown, its tick still to come.
  EXPECT_TRUE(started.shown);
  EXPECT_TRUE(started.startTimerRunning);
  EXPECT_TRUE(Dispatch().Started);

  hidden.reset();
  EXPECT_EQ(Look(), started);
  if (TimePasses()) {
    LetTheStartUpTimerTick();
    EXPECT_TRUE(scheme->EditR->edit().hasFocus());
    EXPECT_EQ(Look().results, (Texts{"0.001", "0.003", "   159.236"}));
  }
  ExpectTheVisibleCalculatorWorks();
}

TEST_F(HiddenCalculatorTest, MadeAfterTheVisibleSchemeItLeavesTheVisibleWindowAlone) {
  Build();
  scheme->MainWindow->Start();
  if (TimePasses()) LetTheStartUpTimerTick();
  const Visible running = Look();

  hidden = std::make_unique<HiddenCalculator>();
  EXPECT_EQ(Look(), running);
  ExpectTheHiddenOneComputes(*hidden);
  EXPECT_EQ(Look(), running);
  hidden.reset();
  EXPECT_EQ(Look(), running);
  ExpectTheVisibleCalculatorWorks();
}

struct Rejected {
  const char* r;
  int unitR;
  const char* c;
  int unitC;
  std::string error;
};

TEST_F(HiddenCalculatorTest, WhatABoxOrListDoesNotTakeIsAnErrorNotThePreviousResults) {
  const Rejected rows[] = {
      {"abc", 1, "10", 0, "Поле сопротивления не приняло «abc»"_cp},
      {"4.7", 1, "1,5", 0, "Поле ёмкости не приняло «1,5»"_cp},
      {"4.7", 3, "10", 0, "В списке единиц сопротивления нет пункта 3"_cp},
      {"4.7", 1, "10", -1, "В списке единиц ёмкости нет пункта -1"_cp},
  };
  HiddenCalculator calculator;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.error);
    ExpectTheHiddenOneComputes(calculator);  // a valid pair first: its results must not leak
    const design::Results r = calculator.Compute(row.r, row.unitR, row.c, row.unitC);
    EXPECT_EQ(r.errors, (Texts{row.error}));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.tau, "");
    EXPECT_EQ(r.frequency, "");
    EXPECT_EQ(r.frequencyValue, 0);
  }
  // Both operands wrong: both said.
  EXPECT_EQ(calculator.Compute("x", 7, "10", 0).errors.size(), 2u);
  // And the calculator is not stuck: the next good pair computes.
  ExpectTheHiddenOneComputes(calculator);
}

}  // namespace
}  // namespace rcf
