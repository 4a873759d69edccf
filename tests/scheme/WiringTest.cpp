// The calculator's wiring, seen at the links: every fire and pull along the links of the main
// scheme and both unit sub-schemes, recorded by a shim put in place of each link, in the exact
// order and with the values they carry, for the start-up tick, a digit typed into the resistance
// box and the choice of another capacitance unit.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "scheme/CapacitanceUnitScheme.h"
#include "scheme/RcFilterScheme.h"
#include "scheme/ResistanceUnitScheme.h"
#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using probe::Describe;

// A link's stand-in: it passes every call on to the link it replaced and logs it, a fire with the
// value it carries in, a pull with the value it brings back (so a pull logs after the pulls it
// caused).
struct Tap {
  std::string name;
  // A copy taken before the link was overwritten; the tap needs it to reach the real handler with
  // its own target and index.
  TLink original;
  // Points at the fixture's one log, shared by the taps, so entries from different links fall into
  // a single sequence.
  std::vector<std::string>* log;

  // Has the signature of a link handler, so it can stand in a TLink whose target is the tap
  // itself. The index it receives stays unnamed because the call goes on with the one kept in the
  // original.
  static void Through(void* target, TData& d, std::uint16_t) {
    auto* tap = static_cast<Tap*>(target);
    // The direction is read from the name alone, so a tap on a pull link must be given a name with
    // ".get" or ".var" in it: "C.Boundary.getData0" logs as a pull, "C.Boundary.outEvent0" as a
    // fire.
    const bool pull =
        tap->name.find(".get") != std::string::npos || tap->name.find(".var") != std::string::npos;
    // Logged before the call goes on, for two reasons: whatever the fire sets off must come after
    // it in the log, and the handler gets d by reference and could change it.
    if (!pull) tap->log->push_back(tap->name + " <- " + Describe(d));
    tap->original.Handler(tap->original.Target, d, tap->original.Index);
    // Here d holds what the handler left in it. When a pull passes through two links the inner one
    // logs first: "FactorR.getData0 -> int 1" stands before "R.Is0.getOp1 -> int 1".
    if (pull) tap->log->push_back(tap->name + " -> " + Describe(d));
  }
};

// Sets up only the window system; the test itself calls build and takeDown around each case, so
// one test body can run several calculators one after another.
class WiringTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCurrent(&system); }
  void TearDown() override {
    // Repeats what the test's loop has already done at the end of a case. The scheme has to be
    // gone before the window system stops being the current one.
    takeDown();
    platform::SetCurrent(nullptr);
  }

  // The calculator with a tap on every link, not yet started.
  void build() {
    ResetDispatch();
    // The constructor has to leave the links connected, since tap rejects an unconnected one.
    // Tapping here, before Start, is what lets the log catch the first tick whole.
    scheme = std::make_unique<RcFilterScheme>();
    RcFilterScheme& s = *scheme;
    tap("EditC.outChange", s.EditC->outChange);
    tap("EditR.outChange", s.EditR->outChange);
    tap("UnitC.outChange", s.UnitC->outChange);
    tap("UnitC.outSelect", s.UnitC->outSelect);
    tap("UnitR.outChange", s.UnitR->outChange);
    tap("UnitR.outSelect", s.UnitR->outSelect);
    tap("FormulaTau.outResult", s.FormulaTau->outResult);
    // getArg counts from 1, unlike the outEvent and getData arrays, which count from 0; the names
    // in the log follow the same numbering.
    for (int i = 1; i <= 4; ++i) {
      tap("FormulaTau.getArg" + std::to_string(i), s.FormulaTau->getArg(i));
    }
    tap("HubR.outEvent0", s.HubR->outEvent[0]);
    tap("HubC.outEvent0", s.HubC->outEvent[0]);
    tap("StartTimer.outStop", s.StartTimer->outStop);
    tap("Times3.outResult", s.Times3->outResult);
    tap("Times3.getOp1", s.Times3->getOp1);
    tap("SelectKOhm.outData", s.SelectKOhm->outData);
    tap("FactorR.getData0", s.FactorR->getData[0]);
    tap("FactorR.outEvent0", s.FactorR->outEvent[0]);
    tap("DivisorC.outEvent0", s.DivisorC->outEvent[0]);
    tap("DivisorC.getData0", s.DivisorC->getData[0]);
    tap("FormulaFreq.outResult", s.FormulaFreq->outResult);
    tap("FormulaFreq.getArg1", s.FormulaFreq->getArg(1));
    for (int i = 0; i < 3; ++i) tap("HubTau.outEvent" + std::to_string(i), s.HubTau->outEvent[i]);
    tap("SelectMicroF.outData", s.SelectMicroF->outData);
    for (int i = 0; i < 3; ++i) {
      tap("HubStart.outEvent" + std::to_string(i), s.HubStart->outEvent[i]);
    }
    tap("ResultTau.getText", s.ResultTau->getText);
    tap("Result95.getText", s.Result95->getText);
    tap("ResultFreq.getText", s.ResultFreq->getText);
    tap("FreqText.outResult", s.FreqText->outResult);
    tap("FreqText.getData", s.FreqText->getData);
    // Checked before the sub-schemes are tapped, because their links go into the same deque: 17
    // for resistance and 15 for capacitance, 67 in all. A link added to the main scheme needs a
    // tap above and a new count here.
    EXPECT_EQ(taps.size(), 35u);  // the main scheme's links, every one of them linked

    // The unit schemes sit behind the boundaries of FactorR and DivisorC. The cast gives null for
    // a scheme of another class, and the assertions below then leave build before anything is
    // dereferenced.
    auto* r = dynamic_cast<ResistanceUnitScheme*>(s.FactorR->Boundary()->SubScheme);
    auto* c = dynamic_cast<CapacitanceUnitScheme*>(s.DivisorC->Boundary()->SubScheme);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(c, nullptr);
    tapUnit("R", *r);
    // Only the resistance scheme has this extra step after the chosen value: at start-up Chosen
    // carries 1000 and PerKilo turns it into 1.
    tap("R.PerKilo.outResult", r->PerKilo->outResult);
    tap("R.PerKilo.getOp1", r->PerKilo->getOp1);
    tapUnit("C", *c);
  }
  // The scheme goes first because its links hold pointers into taps; clearing the taps earlier
  // would leave those links dangling while the scheme is destroyed.
  void takeDown() {
    scheme.reset();
    taps.clear();
    log.clear();
    ResetDispatch();
  }

  // Takes the link by reference and replaces it in place, so the scheme calls the tap without
  // knowing it. A failed assertion leaves this function only: that link stays untapped and build
  // goes on with the next.
  void tap(const std::string& name, TLink& link) {
    ASSERT_TRUE(link.Linked()) << name;
    // Must come before the assignment below, which overwrites the link being copied here.
    taps.push_back({name, link, &log});
    link = TLink{&Tap::Through, &taps.back(), link.Index};
  }
  // Works on the base class, so both unit schemes share it; the prefix keeps their entries apart
  // in the log.
  void tapUnit(const std::string& prefix, UnitChoiceScheme& u) {
    tap(prefix + ".Boundary.outEvent0", u.Boundary->outEvent[0]);
    tap(prefix + ".Boundary.getData0", u.Boundary->getData[0]);
    tap(prefix + ".Is0.outTrue", u.Is0->outTrue);
    tap(prefix + ".Is0.outFalse", u.Is0->outFalse);
    tap(prefix + ".Is0.getOp1", u.Is0->getOp1);
    tap(prefix + ".Is1.outTrue", u.Is1->outTrue);
    tap(prefix + ".Is1.outFalse", u.Is1->outFalse);
    tap(prefix + ".Is1.getOp1", u.Is1->getOp1);
    // Is2 is the last comparison and has no tapped false side. An index that matches none of the
    // three ends at its pull, as the capacitance scheme does at start-up with -1, and no value
    // reaches Merge.
    tap(prefix + ".Is2.outTrue", u.Is2->outTrue);
    tap(prefix + ".Is2.getOp1", u.Is2->getOp1);
    tap(prefix + ".Value0.outData", u.Value0->outData);
    tap(prefix + ".Value1.outData", u.Value1->outData);
    tap(prefix + ".Value2.outData", u.Value2->outData);
    tap(prefix + ".Chosen.outData", u.Chosen->outData);
    tap(prefix + ".Merge.outEvent0", u.Merge->outEvent[0]);
  }

  platform::HeadlessWindowSystem system;
  // Built from system, so it has to be declared after it.
  platform::HeadlessUserInput user{system};
  std::unique_ptr<RcFilterScheme> scheme;
  std::deque<Tap> taps;  // a deque: the links keep pointing at their taps as more are added
  std::vector<std::string> log;
};

struct WiringCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and work through these
  // two parameters alone.
  void (*act)(RcFilterScheme& scheme, platform::UserInput& user);  // null: the tick only
  std::vector<std::string> expected;  // after the start-up tick; for the tick itself, from Start
};

// Each case runs on a calculator of its own, so none inherits input from the one before: the third
// case computes with resistance 1 again, not 12.
TEST_F(WiringTest, EveryFireAndPullInOrder) {
  // In the start-up tick HubC fires twice. The first time it is reached through the resistance
  // unit, while the capacitance list still answers -1, so the chain dies at Is2 and nothing is
  // computed. Then HubStart's second event selects index 0, HubC fires again, and this time the
  // formulas run. Swapping the two selections would change the whole list.
  const WiringCase cases[] = {
      {"the start-up tick",
       nullptr,
       {
           "StartTimer.outStop <- null",
           "HubStart.outEvent0 <- null",
           "SelectKOhm.outData <- int 1",
           "UnitR.outSelect <- int 1",
           "HubR.outEvent0 <- int 1",
           "R.Boundary.outEvent0 <- int 1",
           "FactorR.getData0 -> int 1",
           "R.Is0.getOp1 -> int 1",
           "R.Is0.outFalse <- int 1",
           "FactorR.getData0 -> int 1",
           "R.Is1.getOp1 -> int 1",
           "R.Is1.outTrue <- int 1",
           "R.Value1.outData <- real 1000",
           "R.Merge.outEvent0 <- real 1000",
           "R.Chosen.outData <- real 1000",
           "R.PerKilo.getOp1 -> real 1000",
           "R.PerKilo.outResult <- real 1",
           "FactorR.outEvent0 <- real 1",
           "HubC.outEvent0 <- real 1",
           "C.Boundary.outEvent0 <- real 1",
           "DivisorC.getData0 -> int -1",
           "C.Is0.getOp1 -> int -1",
           "C.Is0.outFalse <- real 1",
           "DivisorC.getData0 -> int -1",
           "C.Is1.getOp1 -> int -1",
           "C.Is1.outFalse <- real 1",
           "DivisorC.getData0 -> int -1",
           "C.Is2.getOp1 -> int -1",
           "HubStart.outEvent1 <- null",
           "SelectMicroF.outData <- int 0",
           "UnitC.outSelect <- int 0",
           "HubC.outEvent0 <- int 0",
           "C.Boundary.outEvent0 <- int 0",
           "DivisorC.getData0 -> int 0",
           "C.Is0.getOp1 -> int 0",
           "C.Is0.outTrue <- int 0",
           "C.Value0.outData <- real 1000",
           "C.Merge.outEvent0 <- real 1000",
           "C.Chosen.outData <- real 1000",
           "DivisorC.outEvent0 <- real 1000",
           "FormulaTau.getArg1 -> real 1",
           "R.Boundary.getData0 -> real 1",
           "FormulaTau.getArg2 -> real 1",
           "FormulaTau.getArg3 -> real 1",
           "C.Boundary.getData0 -> real 1000",
           "FormulaTau.getArg4 -> real 1000",
           "FormulaTau.outResult <- real 0.001",
           "HubTau.outEvent0 <- real 0.001",
           "ResultTau.getText -> real 0.001",
           "HubTau.outEvent1 <- real 0.001",
           "Times3.getOp1 -> real 0.001",
           "Times3.outResult <- real 0.0030000000000000001",
           "Result95.getText -> real 0.0030000000000000001",
           "HubTau.outEvent2 <- real 0.001",
           "FormulaFreq.getArg1 -> real 0.001",
           "FormulaFreq.outResult <- real 159.23566878980893",
           "FreqText.getData -> real 159.23566878980893",
           "FreqText.outResult <- str    159.236",
           "ResultFreq.getText -> str    159.236",
           "HubStart.outEvent2 <- null",
       }},
      {"a digit typed after the resistance box's 1",
       [](RcFilterScheme& s, platform::UserInput& user) {
         // Puts the caret behind the 1, so the typed 2 makes 12 and not 21.
         s.EditR->edit().setSelection(1, 1);
         user.typeText(s.EditR->edit(), "2");
       },
       {
           "EditR.outChange <- real 12",
           "HubR.outEvent0 <- real 12",
           "R.Boundary.outEvent0 <- real 12",
           "FactorR.getData0 -> int 1",
           "R.Is0.getOp1 -> int 1",
           "R.Is0.outFalse <- real 12",
           "FactorR.getData0 -> int 1",
           "R.Is1.getOp1 -> int 1",
           "R.Is1.outTrue <- real 12",
           "R.Value1.outData <- real 1000",
           "R.Merge.outEvent0 <- real 1000",
           "R.Chosen.outData <- real 1000",
           "R.PerKilo.getOp1 -> real 1000",
           "R.PerKilo.outResult <- real 1",
           "FactorR.outEvent0 <- real 1",
           "HubC.outEvent0 <- real 1",
           "C.Boundary.outEvent0 <- real 1",
           "DivisorC.getData0 -> int 0",
           "C.Is0.getOp1 -> int 0",
           "C.Is0.outTrue <- real 1",
           "C.Value0.outData <- real 1000",
           "C.Merge.outEvent0 <- real 1000",
           "C.Chosen.outData <- real 1000",
           "DivisorC.outEvent0 <- real 1000",
           "FormulaTau.getArg1 -> real 12",
           "R.Boundary.getData0 -> real 1",
           "FormulaTau.getArg2 -> real 1",
           "FormulaTau.getArg3 -> real 1",
           "C.Boundary.getData0 -> real 1000",
           "FormulaTau.getArg4 -> real 1000",
           "FormulaTau.outResult <- real 0.012",
           "HubTau.outEvent0 <- real 0.012",
           "ResultTau.getText -> real 0.012",
           "HubTau.outEvent1 <- real 0.012",
           "Times3.getOp1 -> real 0.012",
           "Times3.outResult <- real 0.036000000000000004",
           "Result95.getText -> real 0.036000000000000004",
           "HubTau.outEvent2 <- real 0.012",
           "FormulaFreq.getArg1 -> real 0.012",
           "FormulaFreq.outResult <- real 13.269639065817408",
           "FreqText.getData -> real 13.269639065817408",
           "FreqText.outResult <- str     13.270",
           "ResultFreq.getText -> str     13.270",
       }},
      {"nF chosen in the capacitance list",
       [](RcFilterScheme& s, platform::UserInput& user) {
         // Makes sure that index 1 is the expected unit, so a reordered list fails here and not as
         // a puzzling difference in the log.
         ASSERT_EQ(s.UnitC->list().itemText(1), std::string("нФ"_cp));
         // A choice by the user arrives through outChange, where the tick's selection came through
         // outSelect. The resistance unit is not worked out again; its boundary just answers the 1
         // it already holds.
         user.chooseItem(s.UnitC->list(), 1);
       },
       {
           "UnitC.outChange <- int 1",
           "HubC.outEvent0 <- int 1",
           "C.Boundary.outEvent0 <- int 1",
           "DivisorC.getData0 -> int 1",
           "C.Is0.getOp1 -> int 1",
           "C.Is0.outFalse <- int 1",
           "DivisorC.getData0 -> int 1",
           "C.Is1.getOp1 -> int 1",
           "C.Is1.outTrue <- int 1",
           "C.Value1.outData <- real 1000000",
           "C.Merge.outEvent0 <- real 1000000",
           "C.Chosen.outData <- real 1000000",
           "DivisorC.outEvent0 <- real 1000000",
           "FormulaTau.getArg1 -> real 1",
           "R.Boundary.getData0 -> real 1",
           "FormulaTau.getArg2 -> real 1",
           "FormulaTau.getArg3 -> real 1",
           "C.Boundary.getData0 -> real 1000000",
           "FormulaTau.getArg4 -> real 1000000",
           "FormulaTau.outResult <- real 9.9999999999999995e-07",
           "HubTau.outEvent0 <- real 9.9999999999999995e-07",
           "ResultTau.getText -> real 9.9999999999999995e-07",
           "HubTau.outEvent1 <- real 9.9999999999999995e-07",
           "Times3.getOp1 -> real 9.9999999999999995e-07",
           "Times3.outResult <- real 3.0000000000000001e-06",
           "Result95.getText -> real 3.0000000000000001e-06",
           "HubTau.outEvent2 <- real 9.9999999999999995e-07",
           "FormulaFreq.getArg1 -> real 9.9999999999999995e-07",
           "FormulaFreq.outResult <- real 159235.66878980893",
           "FreqText.getData -> real 159235.66878980893",
           "FreqText.outResult <- str 159235.669",
           "ResultFreq.getText -> str 159235.669",
       }},
  };
  for (const WiringCase& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    scheme->MainWindow->Start();
    // The expected list of the first case opens with the timer's own fire, so nothing may be
    // logged before this wait, and the whole tick must fit into it.
    user.wait(10);  // the start-up tick
    if (c.act != nullptr) {
      // Drops the tick's entries, so the expected list holds only what the action causes.
      log.clear();
      c.act(*scheme, user);
    }
    // Compares whole texts, so order, count and the last digit all matter. The numbers can be
    // checked by hand: tau is 12 * 1 * 1 / 1000 = 0.012 for the typed digit, and 1 / 1000000 for
    // nF. The frequency is 1 / (2 * 3.14 * tau), which gives 159.2357 for 0.001; a more exact pi
    // would give 159.155 and fail.
    EXPECT_EQ(log, c.expected);
    // Without this the next build would add its taps to the 67 old ones and fail the count of 35.
    takeDown();
  }
}

}  // namespace
}  // namespace rcf
