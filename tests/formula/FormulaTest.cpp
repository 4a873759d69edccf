// The formula element: arguments through data points and through the value that came with
// inCalc, results and integer rounding at the exits, the error record, outError against the
// error box, the position text, and the array, matrix, call and external forms through links.
#include "formula/Formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/Values.h"

namespace rcf {
namespace {

using values::Real;
using values::Text;

// A variable point answering a set value, counting its pulls.
struct Source {
  TData value;
  int pulls = 0;
  void var(TData& d, std::uint16_t) {
    ++pulls;
    d = value;
  }
  TLink link() { return MakeLink<&Source::var>(0, this); }
};

// A method point keeping every value it receives.
struct Sink {
  std::vector<TData> seen;
  void in(TData& d, std::uint16_t) { seen.push_back(d); }
  TLink link() { return MakeLink<&Sink::in>(0, this); }
};

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    EnableDispatch();
    platform::SetCurrent(&system);
  }
  void TearDown() override {
    platform::SetCurrent(nullptr);
    ResetDispatch();
  }

  // An element set up as the scheme does it, in the order of its properties.
  void Setup(Formula& f, std::int32_t args, std::string_view text, bool real = true) {
    f.SetArgCount(args);
    f.SetFormulaText(text);
    f.SetResultIsReal(real);
    f.SetDefaultValue(0);
    f.SetAngleUnit(0);
    f.SetExternalFuncIndex(0);
    f.outResult = results.link();
  }

  void Calc(Formula& f, TData d = {}) { f.inCalc(d, 0); }

  static TData Var(Formula& f) {
    TData d;
    f.varResult(d, 0);
    return d;
  }

  platform::HeadlessWindowSystem system;
  Sink results;
};

TEST_F(FormulaTest, TheCalculatorsTwoFormulas) {
  Formula tau;
  Formula freq;
  Setup(tau, 4, "%1 * %2 * %3 / %4");
  Setup(freq, 1, "1/ (%1 * 3.14 * 2)");
  Source r{Text("1")};
  Source kr{Real(1)};
  Source c{Text("1")};
  Source dc{Real(1000)};
  tau.getArg(1) = r.link();
  tau.getArg(2) = kr.link();
  tau.getArg(3) = c.link();
  tau.getArg(4) = dc.link();
  freq.getArg(1) = MakeLink<&Formula::varResult>(0, &tau);
  Sink freqResults;
  freq.outResult = freqResults.link();
  tau.outResult = MakeLink<&Formula::inCalc>(0, &freq);

  Calc(tau);
  EXPECT_EQ(tau.LastResult(), 0.001);
  ASSERT_EQ(freqResults.seen.size(), 1u);
  EXPECT_EQ(freqResults.seen[0].Kind, KindReal);
  EXPECT_EQ(freqResults.seen[0].RealValue, 159.23566878980893);
  EXPECT_EQ(AsReal(Var(freq)), 159.23566878980893);
  EXPECT_EQ(r.pulls + kr.pulls + c.pulls + dc.pulls, 4);

  // A resistance of 0: tau is 0 and the cut-off formula divides by zero at the end marker.
  r.value = Text("0");
  Calc(tau);
  EXPECT_EQ(tau.LastResult(), 0);
  EXPECT_EQ(freqResults.seen.size(), 1u);  // nothing fired
  EXPECT_EQ(freq.ErrorKind(), ErrorCalculation);
  EXPECT_EQ(freq.ErrorPos(), 18);
  ASSERT_EQ(system.messageBoxes().size(), 1u);
  const platform::MessageBoxRequest& box = system.messageBoxes()[0];
  EXPECT_EQ(box.caption, "String-Debug");
  EXPECT_EQ(box.icon, platform::MessageIcon::None);
  EXPECT_EQ(
      box.text,
      std::string("Ошибка вычисления в элементе MathParser\r\nОбнаружена в строке:позиции - "_cp) +
          "1:19");
  // Until the next success the variable point answers the error record.
  const TData record = Var(freq);
  EXPECT_EQ(record.Kind, KindNull);
  EXPECT_EQ(record.IntValue, 1);
  EXPECT_EQ(record.StrValue, "MathParse Exception");
  EXPECT_EQ(freq.LastResult(), 159.23566878980893);  // kept, though not answered

  r.value = Text("2");
  Calc(tau);
  EXPECT_EQ(freq.ErrorKind(), ErrorNone);
  EXPECT_EQ(freq.ErrorPos(), -1);
  EXPECT_EQ(freqResults.seen.size(), 2u);

  // A zero divisor in the time-constant formula fails at its end marker too, and fires nothing on.
  dc.value = Text("0");
  Calc(tau);
  EXPECT_EQ(tau.ErrorKind(), ErrorCalculation);
  EXPECT_EQ(tau.ErrorPos(), 17);
  EXPECT_EQ(freqResults.seen.size(), 2u);
  ASSERT_EQ(system.messageBoxes().size(), 2u);
  EXPECT_EQ(
      system.messageBoxes()[1].text,
      std::string("Ошибка вычисления в элементе MathParser\r\nОбнаружена в строке:позиции - "_cp) +
          "1:18");
}

TEST_F(FormulaTest, LastResultFeedsPercentZero) {
  Formula f;
  Setup(f, 0, "%0 + 1");
  Calc(f);
  Calc(f);
  Calc(f);
  ASSERT_EQ(results.seen.size(), 3u);
  EXPECT_EQ(results.seen[0].RealValue, 1);
  EXPECT_EQ(results.seen[1].RealValue, 2);
  EXPECT_EQ(results.seen[2].RealValue, 3);
}

// The element keeps a recording of its text: a new text, argument count or external point is
// evaluated afresh, never by the recording of the old one.
TEST_F(FormulaTest, ChangedSettingsAreNotAnsweredByAnOldRecording) {
  Formula f;
  Setup(f, 1, "%1 * 2");
  const auto calc = [&](double arg) {
    TData d;
    MakeReal(d, arg);
    Calc(f, d);
    return results.seen.back().RealValue;
  };
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(calc(i), 2 * i);  // scanned, recorded, replayed
  f.SetFormulaText("%1 * 3");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(calc(i), 3 * i);
  f.SetFormulaText("%1 * 2");
  EXPECT_EQ(calc(5), 10);
  f.SetArgCount(0);  // %1 is now beyond the count: a syntax error at the reference
  results.seen.clear();
  for (int i = 0; i < 3; ++i) {
    Calc(f);
    EXPECT_EQ(f.ErrorKind(), ErrorSyntax);
    EXPECT_EQ(f.ErrorPos(), 0);
  }
  EXPECT_TRUE(results.seen.empty());
}

TEST_F(FormulaTest, AFailureRestartsFromTheDefault) {
  Formula f;
  Setup(f, 1, "%0 + 1/%1");
  Source arg{Real(1)};
  f.getArg(1) = arg.link();
  Calc(f);
  Calc(f);
  EXPECT_EQ(f.LastResult(), 2);
  arg.value = Real(0);
  Calc(f);
  EXPECT_EQ(f.ErrorKind(), ErrorCalculation);
  EXPECT_EQ(f.LastResult(), 2);
  arg.value = Real(1);
  Calc(f);
  EXPECT_EQ(f.LastResult(), 1);
  EXPECT_EQ(results.seen.size(), 3u);

  // The DefaultValue setter resets the state as well.
  arg.value = Real(0);
  Calc(f);
  f.SetDefaultValue(5);
  EXPECT_EQ(f.ErrorKind(), ErrorNone);
  EXPECT_EQ(f.ErrorPos(), -1);
  EXPECT_EQ(AsReal(Var(f)), 5);
}

TEST_F(FormulaTest, IntegerResultsRoundHalvesToEven) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.49, 7}, {4294967298.0, 2}};
  Formula f;
  Setup(f, 1, "%1", false);
  Source arg;
  f.getArg(1) = arg.link();
  for (const auto& c : cases) {
    arg.value = Real(c.in);
    results.seen.clear();
    Calc(f);
    ASSERT_EQ(results.seen.size(), 1u);
    EXPECT_EQ(results.seen[0].Kind, KindInt) << c.in;
    EXPECT_EQ(results.seen[0].IntValue, c.out) << c.in;
    const TData v = Var(f);
    EXPECT_EQ(v.Kind, KindInt);
    EXPECT_EQ(v.IntValue, c.out) << c.in;
    EXPECT_EQ(f.LastResult(), c.in);  // rounded only at the exits
  }
}

TEST_F(FormulaTest, UnlinkedArgumentsTakeTheIncomingValuesInFirstUseOrder) {
  Formula f;
  Setup(f, 3, "%2 - %1 + %3 * 100");
  TData second = Real(3);
  TData first = Real(10);
  first.Next = &second;
  Calc(f, first);
  ASSERT_EQ(results.seen.size(), 1u);
  EXPECT_EQ(results.seen[0].RealValue, 7);  // %2 came first and took 10; %3 found nothing: 0

  // A linked point wins; the incoming value goes to the unlinked ones only.
  Source linked{Real(1000)};
  f.getArg(2) = linked.link();
  Calc(f, first);
  EXPECT_EQ(results.seen.back().RealValue, 1000 - 10 + 300);

  // A point whose far end reports nothing linked falls back to the incoming value too.
  TData unlinked;
  unlinked.Kind = KindUnlinked;
  linked.value = unlinked;
  Calc(f, first);
  EXPECT_EQ(results.seen.back().RealValue, 10 - 3 + 0);
}

TEST_F(FormulaTest, AnErrorRecordFailsTheReaderWithTheSameKind) {
  Formula source;
  Formula reader;
  Setup(source, 0, "1/0");
  Setup(reader, 1, "2 * %1 + 1");
  Sink errors;
  source.outError = errors.link();
  reader.outError = errors.link();
  reader.getArg(1) = MakeLink<&Formula::varResult>(0, &source);
  Calc(source);
  Calc(reader);
  EXPECT_EQ(reader.ErrorKind(), ErrorCalculation);
  EXPECT_EQ(reader.ErrorPos(), 7);  // the token after the reference
  source.SetFormulaText("1 +");
  Calc(source);
  Calc(reader);
  EXPECT_EQ(reader.ErrorKind(), ErrorSyntax);
  EXPECT_EQ(reader.ErrorPos(), 7);
  ASSERT_EQ(errors.seen.size(), 4u);
  EXPECT_EQ(errors.seen[3].Kind, KindInt);
  EXPECT_EQ(errors.seen[3].IntValue, 0);
  EXPECT_TRUE(results.seen.empty());
  EXPECT_TRUE(system.messageBoxes().empty());
}

TEST_F(FormulaTest, ALinkedOutErrorReplacesTheBox) {
  Formula f;
  Setup(f, 0, "1 +");
  Sink errors;
  f.outError = errors.link();
  Calc(f);
  ASSERT_EQ(errors.seen.size(), 1u);
  EXPECT_EQ(errors.seen[0].Kind, KindInt);
  EXPECT_EQ(errors.seen[0].IntValue, ErrorSyntax);
  EXPECT_TRUE(system.messageBoxes().empty());
  EXPECT_TRUE(results.seen.empty());

  f.outError = TLink{};
  Calc(f);
  ASSERT_EQ(system.messageBoxes().size(), 1u);
  EXPECT_EQ(
      system.messageBoxes()[0].text,
      std::string("Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в строке:позиции - "_cp) +
          "1:4");
  EXPECT_EQ(errors.seen.size(), 1u);
}

TEST_F(FormulaTest, PositionTextCountsLinesAtCarriageReturns) {
  const struct {
    std::string_view text;
    int pos;
    const char* expected;
  } cases[] = {
      {"1 +\r\n(2\x01", 7, "2:3"},  // CR LF is one line break
      {"1 +\n(2\x01", 6, "1:7"},    // a lone LF is a column
      {"1 +\r(2\x01", 6, "2:3"},    // a lone CR is a line break
      {"\r\n\r\n\x01", 4, "3:1"},  {"\r\r\n\x01", 3, "3:1"}, {"abc\x01", 0, "1:1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PositionText(c.text, c.pos), c.expected) << c.text;

  Formula f;
  Setup(f, 0, "1 +\r\n(2");
  Calc(f);
  EXPECT_EQ(f.ErrorPos(), 7);
  EXPECT_EQ(f.ErrorPositionText(), "2:3");
}

TEST_F(FormulaTest, DegreesAndTheEndMarker) {
  Formula f;
  Setup(f, 0, "arctg(1)");
  f.SetAngleUnit(1);
  EXPECT_EQ(f.AngleFactor(), 0.017453292519943295);
  Calc(f);
  EXPECT_DOUBLE_EQ(f.LastResult(), 45);
  EXPECT_EQ(f.FormulaText(), std::string("arctg(1)\x01"));
  f.SetAngleUnit(0);
  EXPECT_EQ(f.AngleFactor(), 1);
}

// Array and matrix objects behind data points.
struct Tens : ArraySource {
  bool ReadItem(double index, TData& out) override {
    if (index < 0) return false;
    MakeReal(out, index * 10);
    return true;
  }
};

struct Diagonal : MatrixSource {
  void ReadItem(std::int32_t column, std::int32_t row, TData& out) override {
    if (column == row) MakeText(out, "7");
  }
};

TEST_F(FormulaTest, ArrayMatrixAndCallFormsThroughLinks) {
  Tens tens;
  Diagonal diagonal;
  Source array;
  MakeArray(array.value, &tens);
  Source matrix;
  MakeMatrix(matrix.value, &diagonal);
  // The call form's point adds up the values of the multi-value.
  struct Adder {
    int calls = 0;
    void var(TData& d, std::uint16_t) {
      ++calls;
      double sum = 0;
      for (const TData* v = &d; v != nullptr; v = v->Next) sum += AsReal(*v);
      MakeReal(d, sum);
    }
  } adder;

  Formula f;
  Setup(f, 4, "%1[2.5] + %2[1, 1] + %3(1, 2, 3) + %3(4)");
  f.getArg(1) = array.link();
  f.getArg(2) = matrix.link();
  f.getArg(3) = MakeLink<&Adder::var>(0, &adder);
  Calc(f);
  ASSERT_EQ(f.ErrorKind(), ErrorNone) << f.ErrorPos();
  EXPECT_EQ(f.LastResult(), 25 + 7 + 6 + 4);
  EXPECT_EQ(adder.calls, 2);

  const struct {
    const char* formula;
    std::int16_t kind;
    std::int16_t pos;
  } failures[] = {
      {"%1[-1]", ErrorCalculation, 5},    // the item does not read
      {"%2[0, 1]", ErrorCalculation, 7},  // a null cell
      {"%3[1]", ErrorCalculation, 4},     // an answer of another kind is no array
      {"%4[1]", ErrorCalculation, 4},     // an unlinked point has none
      {"%1[1, 1]", ErrorCalculation, 4},
      {"%4(1)", ErrorCalculation, 4},  // an unlinked point gives no answer
  };
  Sink errors;
  f.outError = errors.link();
  for (const auto& c : failures) {
    f.SetFormulaText(c.formula);
    Calc(f);
    EXPECT_EQ(f.ErrorKind(), c.kind) << c.formula;
    EXPECT_EQ(f.ErrorPos(), c.pos) << c.formula;
  }
}

TEST_F(FormulaTest, ExternalNamesThroughTheirDataPoint) {
  struct Names {
    std::vector<std::string> asked;
    void var(TData& d, std::uint16_t) {
      asked.push_back(d.StrValue);
      if (d.StrValue == "R0") {
        MakeReal(d, 1000);
      } else if (d.StrValue == "Scale") {
        MakeReal(d, AsReal(*d.Next) * AsReal(*d.Next->Next));
      } else {
        MakeNull(d);
      }
    }
  } names;
  Formula f;
  Setup(f, 2, "Scale(%1, 3) + R0");
  f.SetExternalFuncIndex(2);
  Source one{Real(2)};
  f.getArg(1) = one.link();
  f.getArg(2) = MakeLink<&Names::var>(0, &names);
  Calc(f);
  EXPECT_EQ(f.LastResult(), 1006);
  EXPECT_EQ(names.asked, (std::vector<std::string>{"Scale", "R0"}));

  Sink errors;
  f.outError = errors.link();
  f.SetFormulaText("1 + r1");
  Calc(f);
  EXPECT_EQ(f.ErrorKind(), ErrorSyntax);
  EXPECT_EQ(f.ErrorPos(), 4);
  f.getArg(2) = TLink{};
  f.SetFormulaText("R0");
  Calc(f);
  EXPECT_EQ(f.ErrorKind(), ErrorSyntax);
  EXPECT_EQ(f.ErrorPos(), 0);
}

TEST_F(FormulaTest, ArgCountSizesThePoints) {
  Formula f;
  f.SetArgCount(3);
  EXPECT_EQ(f.ArgCount(), 3);
  EXPECT_FALSE(f.getArg(3).Linked());
  EXPECT_THROW(f.getArg(4), std::out_of_range);
  f.SetArgCount(-2);
  EXPECT_EQ(f.ArgCount(), 0);
  f.SetFormulaText("%1");
  Sink errors;
  f.outError = errors.link();
  Calc(f);
  EXPECT_EQ(f.ErrorKind(), ErrorSyntax);
}

}  // namespace
}  // namespace rcf
