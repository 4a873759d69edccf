// The calculator end to end: start-up, the worked values, the two calculation chains, the error
// box of the cut-off formula, and a unit list without a selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/rcfilter/SpokenNames.h"
#include "platform/Cp1251.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "scheme/RcFilterScheme.h"
#include "tests/conformance/Backend.h"

namespace rcf {
namespace {

using test::TheBackend;

class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    ForgetScreenDpiForTests();
    user().whileMessageBoxOpen(
        [this](const platform::MessageBoxRequest& box) { boxes.push_back(box); });
    scheme = std::make_unique<RcFilterScheme>();
  }
  void TearDown() override {
    scheme.reset();
    user().whileMessageBoxOpen(nullptr);
    ResetDispatch();
  }

  platform::UserInput& user() { return *TheBackend().user; }

  void Start() {
    scheme->MainWindow->Start();
    // The 10 ms start-up timer ticks once and stops; a busy machine may take longer than that.
    user().wait(30);
    for (int i = 0; i < 200 && scheme->StartTimer->Running(); ++i) user().wait(10);
    ASSERT_FALSE(scheme->StartTimer->Running());
  }

  // Selects the whole text and types over it, key by key.
  void TypeOver(EditBox& box, std::string_view text) {
    box.edit().setSelection(0, static_cast<int>(box.edit().text().size()));
    user().typeText(box.edit(), text);
  }
  void PasteOver(EditBox& box, std::string_view text) {
    box.edit().setSelection(0, static_cast<int>(box.edit().text().size()));
    user().paste(box.edit(), text);
  }

  std::vector<std::string> Results() const {
    return {scheme->ResultTau->Text(), scheme->Result95->Text(), scheme->ResultFreq->Text()};
  }

  std::unique_ptr<RcFilterScheme> scheme;
  std::vector<platform::MessageBoxRequest> boxes;
};

using Texts = std::vector<std::string>;

TEST_F(CalculatorTest, StartUpSelectsTheDefaultUnitsAndShowsTheirResults) {
  EXPECT_EQ(Results(), (Texts{"0", "0", "0"}));
  EXPECT_EQ(scheme->UnitR->list().currentIndex(), -1);
  EXPECT_EQ(scheme->UnitC->list().currentIndex(), -1);
  EXPECT_EQ(scheme->EditR->edit().text(), "1");

  Start();
  EXPECT_EQ(Results(), (Texts{"0.001", "0.003", "   159.236"}));
  EXPECT_EQ(scheme->UnitR->list().itemText(scheme->UnitR->list().currentIndex()), "кОм"_cp.view());
  EXPECT_EQ(scheme->UnitC->list().itemText(scheme->UnitC->list().currentIndex()), "мкФ"_cp.view());
  EXPECT_TRUE(scheme->EditR->edit().hasFocus());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(scheme->MainWindow->window().title(), "Калькулятор RC-фильтра"_cp.view());
}

struct WorkedRow {
  const char* r;
  int unitR;
  const char* c;
  int unitC;
  Texts shown;
};

TEST_F(CalculatorTest, WorkedValues) {
  const WorkedRow rows[] = {
      {"1", 1, "1", 0, {"0.001", "0.003", "   159.236"}},
      {"4.7", 1, "10", 0, {"0.047", "0.141", "     3.388"}},
      {"100", 1, "47", 1, {"0.0047", "0.0141", "    33.880"}},
      {"1", 0, "1", 0, {"0.000001", "0.000003", "159235.669"}},
      {"1", 1, "1", 2, {"0.000000001", "0.000000003", "159235668.790"}},
      {"-4.7", 1, "10", 0, {"-0.047", "-0.141", "    -3.388"}},
      {"2.2", 2, "4.7", 1, {"0.01034", "0.03102", "    15.400"}},
  };
  Start();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.r) + " / " + row.c);
    PasteOver(*scheme->EditR, row.r);
    PasteOver(*scheme->EditC, row.c);
    user().chooseItem(scheme->UnitR->list(), row.unitR);
    user().chooseItem(scheme->UnitC->list(), row.unitC);
    user().settle();
    EXPECT_EQ(Results(), row.shown);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CalculatorTest, CapacitanceUnitChangeReusesTheStoredResistanceFactor) {
  Start();
  user().chooseItem(scheme->UnitC->list(), 1);  // нФ
  user().settle();
  EXPECT_EQ(Results(), (Texts{"0.000001", "0.000003", "159235.669"}));

  user().chooseItem(scheme->UnitR->list(), 2);  // МОм: the resistance chain runs on into C's
  user().settle();
  EXPECT_EQ(Results(), (Texts{"0.001", "0.003", "   159.236"}));

  TypeOver(*scheme->EditC, "2");  // the capacitance side alone, with kR kept at 1000
  EXPECT_EQ(Results(), (Texts{"0.002", "0.006", "    79.618"}));
}

TEST_F(CalculatorTest, ZeroResistanceShowsTheCalculationErrorOfTheCutOffFormula) {
  Start();
  TypeOver(*scheme->EditR, "0");
  EXPECT_EQ(Results(), (Texts{"0", "0", "   159.236"}));  // the frequency keeps its text
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "String-Debug");
  EXPECT_EQ(
      boxes[0].text,
      "Ошибка вычисления в элементе MathParser\r\nОбнаружена в строке:позиции - 1:19"_cp.view());

  TypeOver(*scheme->EditR, "5");  // the next good value computes again
  EXPECT_EQ(Results(), (Texts{"0.005", "0.015", "    31.847"}));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CalculatorTest, ZeroTypedOverTheRefilledZeroIsAZeroLikeAnyOther) {
  Start();
  platform::EditControl& r = scheme->EditR->edit();
  r.setSelection(0, 1);
  user().pressKey(r, platform::Key::Backspace);  // emptied: refilled with a selected "0"
  ASSERT_EQ(r.text(), "0");
  ASSERT_EQ(r.selectionStart(), 0);
  ASSERT_EQ(r.selectionEnd(), 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Results(), (Texts{"0.001", "0.003", "   159.236"}));

  user().typeText(r, "0");
  EXPECT_EQ(r.text(), "0");
  EXPECT_EQ(Results(), (Texts{"0", "0", "   159.236"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "String-Debug");
}

TEST_F(CalculatorTest, AfterMinimiseAndRestoreTypingGoesOnInTheBoxThatHadTheFocus) {
  Start();
  platform::Window& window = scheme->MainWindow->window();
  scheme->EditC->edit().setFocus();  // the user clicks the capacitance box
  TypeOver(*scheme->EditC, "2");
  user().minimise(window);
  user().restore(window);
  ASSERT_TRUE(window.active());
  platform::Control* focused = window.focusedControl();
  ASSERT_EQ(focused, &scheme->EditC->edit());
  user().typeText(*focused, "2");
  EXPECT_EQ(scheme->EditC->edit().text(), "22");
  EXPECT_EQ(scheme->EditR->edit().text(), "1");
  EXPECT_EQ(Results(), (Texts{"0.022", "0.066", "     7.238"}));
}

TEST_F(CalculatorTest, TextThatIsNoNumberChangesNothing) {
  Start();
  TypeOver(*scheme->EditR, "4,7");  // the comma is undone: 47
  EXPECT_EQ(scheme->EditR->edit().text(), "47");
  EXPECT_EQ(Results(), (Texts{"0.047", "0.141", "     3.388"}));
  PasteOver(*scheme->EditC, "1,5");  // refused whole
  EXPECT_EQ(scheme->EditC->edit().text(), "1");
  EXPECT_EQ(Results(), (Texts{"0.047", "0.141", "     3.388"}));
}

// What a screen reader hears for each control, as the program names them, before and after the
// user types; a result too long for its box is heard whole.
TEST_F(CalculatorTest, ScreenReadersHearEachControlByItsCaptionAndEachResultWithItsUnit) {
  NameForScreenReaders(*scheme);
  const auto names = [this] {
    Texts out;
    for (const platform::Control* c :
         {scheme->EditR->Control.get(), scheme->UnitR->Control.get(), scheme->EditC->Control.get(),
          scheme->UnitC->Control.get(), scheme->ResultTau->Control.get(),
          scheme->Result95->Control.get(), scheme->ResultFreq->Control.get()}) {
      out.push_back(ToUtf8(c->accessibleName()));
    }
    return out;
  };
  const auto expected = [](const char* tau, const char* tau3, const char* f) {
    return Texts{"Сопротивление резистора",
                 "Сопротивление резистора, единица",
                 "Емкость конденсатора",
                 "Емкость конденсатора, единица",
                 std::string("Заряд конденсатора до 63%: ") + tau + " сек",
                 std::string("Заряд конденсатора до 95%: ") + tau3 + " сек",
                 std::string("Частота среза фильтра (-3dB): ") + f + " Гц"};
  };
  EXPECT_EQ(names(), expected("0", "0", "0"));
  Start();
  EXPECT_EQ(names(), expected("0.001", "0.003", "   159.236"));
  TypeOver(*scheme->EditR, "4.7");
  TypeOver(*scheme->EditC, "10");
  EXPECT_EQ(names(), expected("0.047", "0.141", "     3.388"));
  TypeOver(*scheme->EditR, "1e-100");
  user().chooseItem(scheme->UnitR->list(), 0);
  user().chooseItem(scheme->UnitC->list(), 2);
  user().settle();
  const double t = 1e-100 * 0.001 * 10 / 1e9;  // C is still 10
  const std::string tau = RealToText(t);
  const std::string tau3 = RealToText(t * 3);
  const std::string f = RealToFixed(1 / (t * 3.14 * 2), 10, 3);
  EXPECT_EQ(names(), expected(tau.c_str(), tau3.c_str(), f.c_str()));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CalculatorTest, AListWithoutSelectionStopsTheChain) {
  // Dispatch on, but no start-up tick: on a real window system a busy machine could deliver it
  // in the middle of the typing.
  scheme->StartTimer->SetEnable(false);
  scheme->MainWindow->Start();
  TypeOver(*scheme->EditR, "2");
  TypeOver(*scheme->EditC, "3");
  // Where typing is slower than the start-up tick (Wine), the lists were selected meanwhile.
  if (scheme->UnitR->list().currentIndex() != -1) GTEST_SKIP() << "the start-up tick came first";
  EXPECT_EQ(Results(), (Texts{"0", "0", "0"}));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace rcf
