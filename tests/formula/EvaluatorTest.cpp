// The formula language: values of formulas (operators, levels, literals, argument forms, external
// names) and the kind and position of every kind of failure, against a small fixture element.
// Every formula runs through the rescanning evaluator and through a recording and its replay.
#include "formula/Evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Extended.h"
#include "tests/Values.h"
#include "tests/formula/BothPaths.h"

namespace rcf {
namespace {

using values::Real;
using values::Text;

// Every read of a data point, in order, as text.
using Trace = std::vector<std::string>;

// Item i of the array is i squared, for 0 <= i <= 9; other indices fail to read.
struct Squares : ArraySource {
  Trace* trace = nullptr;
  bool ReadItem(double index, TData& out) override {
    trace->push_back("item " + AsText(values::Real(index)));
    if (index < 0 || index > 9) return false;
    MakeReal(out, index * index);
    return true;
  }
};

// The cell at column c, row r is the integer 10c + r, for c and r in 0..2; other cells are null.
struct Grid : MatrixSource {
  std::vector<std::pair<std::int32_t, std::int32_t>> reads;
  Trace* trace = nullptr;
  void ReadItem(std::int32_t column, std::int32_t row, TData& out) override {
    reads.emplace_back(column, row);
    trace->push_back("cell " + std::to_string(column) + " " + std::to_string(row));
    if (column >= 0 && column <= 2 && row >= 0 && row <= 2) MakeInt(out, 10 * column + row);
  }
};

// The element's side of an evaluation: argument values, an array on point 1, a matrix on
// point 2, and a call/external answer given by a function (or none).
struct Fixture : ArgumentSource {
  std::vector<TData> values;
  std::vector<int> fetches;
  Squares squares;
  Grid grid;
  std::function<void(std::int32_t, TData&)> answer;  // empty: the point is not linked
  std::vector<std::vector<std::string>> pulls;       // each pull's multi-value, as text
  Trace trace;

  Fixture() {
    squares.trace = &trace;
    grid.trace = &trace;
  }
  void FetchArgument(std::int32_t n, TData& out) override {
    trace.push_back("fetch " + std::to_string(n));
    ++fetches[static_cast<std::size_t>(n) - 1];
    out = values[static_cast<std::size_t>(n) - 1];
  }
  ArraySource* ArrayArgument(std::int32_t n) override {
    trace.push_back("array " + std::to_string(n));
    return n == 1 ? &squares : nullptr;
  }
  MatrixSource* MatrixArgument(std::int32_t n) override {
    trace.push_back("matrix " + std::to_string(n));
    return n == 2 ? &grid : nullptr;
  }
  void PullArgument(std::int32_t n, TData& d) override {
    std::vector<std::string> seen;
    for (const TData* v = &d; v != nullptr; v = v->Next) seen.push_back(AsText(*v));
    std::string line = "pull " + std::to_string(n);
    for (const std::string& v : seen) line += " " + v;
    trace.push_back(line);
    pulls.push_back(seen);
    if (answer) {
      answer(n, d);
    } else {
      d.Kind = KindUnlinked;
    }
  }
};

TData ErrorRecord(std::int32_t kind) {
  TData d;
  d.IntValue = kind;
  d.StrValue = "MathParse Exception";
  return d;
}

struct Inputs {
  std::vector<TData> args;
  double angleFactor = 1;
  std::int32_t externalFuncIndex = 0;
  double lastResult = 0;
};

class EvaluatorTest : public ::testing::Test {
 protected:
  // Through both paths, each from the fixture's state before the call; the fixture's records are
  // left as one evaluation leaves them.
  EvalResult Run(std::string formula, Inputs setup = {}) {
    text = std::move(formula);
    text.push_back(EndMarker);
    const auto pulls = fixture.pulls;
    const auto reads = fixture.grid.reads;
    const auto run = [&](Recording* recording, const std::vector<TData>& args) {
      fixture.values = args;
      fixture.fetches.assign(setup.args.size(), 0);
      fixture.pulls = pulls;
      fixture.grid.reads = reads;
      fixture.trace.clear();
      cache.assign(setup.args.size(), 0);
      fetched.assign(setup.args.size(), 0);
      EvalState state;
      state.FormulaText = text;
      state.ArgCount = static_cast<std::int32_t>(setup.args.size());
      state.AngleFactor = setup.angleFactor;
      state.ExternalFuncIndex = setup.externalFuncIndex;
      state.LastResult = setup.lastResult;
      state.ArgCache = cache.data();
      state.ArgFetched = fetched.data();
      state.Recorded = recording;
      both_paths::Outcome outcome{Evaluate(state, fixture), fixture.trace};
      return outcome;
    };
    return both_paths::Evaluate(
        text, [&](Recording* recording) { return run(recording, setup.args); },
        [&](Recording* recording, double v) {
          return run(recording, std::vector<TData>(setup.args.size(), Real(v)));
        });
  }

  std::string text;
  std::vector<double> cache;
  std::vector<std::uint8_t> fetched;
  Fixture fixture;
};

struct ValueCase {
  const char* formula;
  std::vector<double> args;
  double expected;
};

TEST_F(EvaluatorTest, Values) {
  const ValueCase cases[] = {
      // The two formulas of the calculator: 1 kOhm and 1 uF, then 1 nF.
      {"%1 * %2 * %3 / %4", {1, 1, 1, 1000}, 0.001},
      {"1/ (%1 * 3.14 * 2)", {0.001}, 159.23566878980893},
      {"%1 * %2 * %3 / %4", {1, 1, 1, 1000000}, 1e-06},
      {"1/ (%1 * 3.14 * 2)", {1e-06}, 159235.66878980893},
      // Sums and products: every step rounded to a double.
      {"0.1 + 0.2", {}, 0.30000000000000004},
      {"1/3", {}, 0.3333333333333333},
      {"1 + 2 * 3 ^ 2", {}, 19},
      {"10 - 2 - 3", {}, 5},
      {"12 / 2 / 3", {}, 2},
      {"-3 + 5", {}, 2},
      {"+3 - 5", {}, -2},
      {"-(2 + 3) * 2", {}, -10},
      // Powers: left-associative, the sign over the whole first product, integral exponents by
      // squaring and reciprocals, the rest through logarithms.
      {"-2^2", {}, -4},
      {"2^3^2", {}, 64},
      {"(-2)^3", {}, -8},
      {"0^0.5", {}, 0},
      {"0^3", {}, 0},
      {"2^(-1)", {}, 0.5},
      {"(-2)^(-2)", {}, 0.25},
      {"5^0", {}, 1},
      {"2^10", {}, 1024},
      {"2^0.5", {}, std::sqrt(2.0)},
      {"4^0.5", {}, 2},
      {"10^(-3)", {}, 0.001},
      {"2^31", {}, 2147483648.0},
      {"(-2)^31", {}, -2147483648.0},
      {"(-1)^(-2147483648)", {}, 1},  // the lowest 32-bit exponent is still integral
      {"2^(-1075)", {}, 0},           // underflow is silent
      {"0.1^400", {}, 0},
      {"0^1e10", {}, 0},  // integral, but beyond 32 bits: the zero base rule
      {"1^1e10", {}, 1},
      {"2^0", {}, 1},
      {"(-0)^2", {}, 0},
      // Integer division and remainder on R of both operands.
      {"7 div 2", {}, 3},
      {"(-7) div 2", {}, -3},
      {"(-7) mod 2", {}, -1},
      {"7 mod (-2)", {}, 1},
      {"2.5 div 1", {}, 2},
      {"3.5 div 1", {}, 4},
      {"(-2.5) div 1", {}, -2},
      {"7.6 mod 3", {}, 2},
      {"7 MOD 4 DIV 2", {}, 1},
      {"(-2^63) div 1", {}, -9223372036854775808.0},
      // The one quotient beyond 64 bits is still a double; its remainder is 0.
      {"(-2^63) div (-1)", {}, 9223372036854775808.0},
      {"(-2^63) mod (-1)", {}, 0},
      {"5 div (-1)", {}, -5},
      {"-7 div 2", {}, -3},  // the sign applies after the division
      {"-2 div 3 + 1", {}, 1},
      // Comparison chains, negation and logic.
      {"1 < 2 < 3", {}, 1},
      {"1 < 3 > 2", {}, 1},
      {"3 > 2 > 2", {}, 0},
      {"2 = 2.0", {}, 1},
      {"1 <> 2", {}, 1},
      {"2 <= 2", {}, 1},
      {"2 >= 3", {}, 0},
      {"0 = -0", {}, 1},
      {"1 + 1 = 2", {}, 1},
      {"not 1 = 2", {}, 1},
      {"not 0", {}, 1},
      {"not 5", {}, 0},
      {"not (not 1)", {}, 1},
      {"1 and 0 or 1", {}, 1},
      {"1 and 2", {}, 1},
      {"0 or 0", {}, 0},
      {"1 xor 1", {}, 0},
      {"1 xor 0", {}, 1},
      {"2 AND 3 Or 0", {}, 1},
      {"(1 < 2) * 5", {}, 5},
      {"1 < 2 = 1", {}, 0},  // each adjacent pair, not the result so far
      {"1 <= 1 >= 1 <> 2", {}, 1},
      {"-1 < 0", {}, 1},  // a sign opens every operand of a chain
      {"1 > -1", {}, 1},
      {"not -1", {}, 0},
      {"not 1 < 2 < 3", {}, 0},
      {"not 0 and 0", {}, 0},
      {"1 and not 0", {}, 1},
      {"0 or 0.5", {}, 1},
      {"3 xor 0 xor 1", {}, 0},
      // Bit operations: tighter than powers, on R of both operands.
      {"6 & 3", {}, 2},
      {"6 | 3", {}, 7},
      {"6 ! 3", {}, 5},
      {"1 << 4", {}, 16},
      {"1 << 63", {}, -9223372036854775808.0},
      {"1 << 64", {}, 0},
      {"1 << 127", {}, 0},
      {"1 << 200", {}, 0},
      {"1 << 257", {}, 2},  // only the low 8 bits of the count
      {"(-1) >> 60", {}, 15},
      {"-16 >> 2", {}, -4},
      {"2 ^ 1 | 2", {}, 8},
      {"2.5 & 3", {}, 2},
      {"1 << 4.5", {}, 16},  // R of the count too
      {"(-1) >> 0", {}, -1},
      {"(-1) >> 63", {}, 1},
      {"(-1) >> 64", {}, 0},
      {"3 << 63", {}, -9223372036854775808.0},
      {"6 & 3 | 8 ! 1", {}, 11},  // one level, from the left
      {"~0", {}, -1},
      {"~(~5)", {}, 5},
      {"~2.5", {}, -3},
      {"-~0", {}, 1},
      // Literals.
      {"$FF", {}, 255},
      {"0xff", {}, 255},
      {"0x7fffffff", {}, 2147483647},
      {"$FFFFFFFF", {}, -1},
      {"$100000001", {}, 1},
      {"$7FFFFFFF + 1", {}, 2147483648.0},
      {"$a", {}, 10},
      {"0x0", {}, 0},
      {"0x80000000", {}, -2147483648.0},
      {"1.e2", {}, 100},
      {"0.5e1", {}, 5},
      {"1e-3", {}, 0.001},
      {"1.5e-3", {}, 0.0015},
      {"1e+0", {}, 1},
      {"1e3", {}, 1000},
      {"1E+3", {}, 1000},
      {"2.5e-1", {}, 0.25},
      {".5", {}, 0.5},
      {"5.", {}, 5},
      {"0.3", {}, 0.30000000000000004},  // the text-to-real rule: the double just above 0.3
      {"1e-400", {}, 0},
      {"159.2356687898", {}, 159.23566878979994},
      // Digit by digit, each step rounded to a double: not the nearest double to the text.
      {"123456789012345678", {}, 123456789012345696.0},
      {"007", {}, 7},
      // Blanks: tab, CR and LF separate tokens.
      {"1\t+\r\n2\n", {}, 3},
      {"  7  ", {}, 7},
      // Constants in any case.
      {"pi", {}, 3.141592653589793},
      {"PI", {}, 3.141592653589793},
      {"E", {}, 2.718281828459045},
      {"2*pi", {}, 6.283185307179586},
      // Arguments: %0 reads the last result; the digits count modulo 2^32.
      {"%0 + 1", {}, 43},
      {"%1 - %2", {10, 3}, 7},
      {"%4294967297 * 2", {21}, 42},
      {"%01", {5}, 5},
      {"%0", {}, 42},
      {"%4294967296 + 1", {}, 43},  // the digits wrap to 0: the last result
      {"~%1 * 2", {5}, -12},        // the complement of a plain argument
      // Array and matrix forms: point 1 offers the squares, point 2 the grid.
      {"%1[3]", {0}, 9},
      {"%1[1 + 1] + 1", {0}, 5},
      {"%2[1, 2]", {0, 0}, 12},
      {"%2[2.5, 0.5]", {0, 0}, 20},  // R of both indices, halves to even
      {"%2[2,1]*2", {0, 0}, 42},
  };
  for (const ValueCase& c : cases) {
    Inputs setup;
    for (double a : c.args) setup.args.push_back(Real(a));
    setup.lastResult = 42;
    const EvalResult r = Run(c.formula, setup);
    ASSERT_TRUE(r.Ok) << c.formula << " failed: kind " << r.ErrorKind << " at " << r.ErrorPos;
    EXPECT_EQ(r.Value, c.expected) << c.formula;
  }
}

struct FailureCase {
  const char* formula;
  std::int16_t kind;
  std::int16_t pos;
};

TEST_F(EvaluatorTest, FailuresAndTheirPositions) {
  constexpr std::int16_t S = ErrorSyntax;
  constexpr std::int16_t C = ErrorCalculation;
  const FailureCase cases[] = {
      // Missing operands and leftovers fail at the offending token; at the end, the marker.
      {"", S, 0},
      {"   ", S, 3},
      {"1+", S, 2},
      {"(1", S, 2},
      {"1)", S, 1},
      {"1 2", S, 2},
      {"1 ; 2", S, 2},
      {"1 # 2", S, 2},
      {"{1}", S, 0},
      {"1}", S, 1},
      {"1.2.3", S, 3},
      {"12abc", S, 2},
      {"%1x", S, 2},
      {"2*-3", S, 2},
      {"1--2", S, 2},
      {"2^-1", S, 2},
      {"1 == 1", S, 3},
      {"()", S, 1},
      {"(1,2)", S, 2},
      {"not not 1", S, 4},
      {"~~0", S, 1},
      {"1 < ", S, 4},
      {"\"1\"", S, 0},
      {"1 \x01 2", S, 2},   // a typed end-marker character is no end
      {"2 * not 1", S, 4},  // "not" opens a comparison only
      {"1 < = 2", S, 4},
      {"1 => 2", S, 3},
      {"1 =< 2", S, 3},
      {"%0[1]", S, 2},  // %0 takes no index
      {"1 2 / 0", S, 2},
      // Literals that do not form.
      {"0XFF", S, 1},
      {"$", S, 0},
      {"$G", S, 0},
      {"0x", S, 0},
      {".", S, 0},
      {"1e", S, 0},
      {"1e+", S, 0},
      {"%", S, 0},
      {"5 + %", S, 4},
      {"5..", S, 2},
      {".e5", S, 0},
      {".5e", S, 0},
      {"1e5.5", S, 3},
      {"0x$1", S, 0},
      {"0xG", S, 0},
      {"$FFG", S, 3},
      {"10x5", S, 2},  // only a leading 0 opens "0x"
      {"2e", S, 0},
      {"2 e", S, 2},
      // Names: unknown (no external point), keywords as operands.
      {"foo", S, 0},
      {"2 * abc + 1", S, 4},
      {"and", S, 0},
      {"1 + div", S, 4},
      {"not", S, 3},
      {"\xD4\xE0", S, 0},  // a Cyrillic name
      // Arguments out of range; a negative number after the wrap-around is out of range too.
      {"%5", S, 0},
      {"1 + %3", S, 4},
      {"%2147483648", S, 0},
      // Arithmetic failures come at the token after the right operand.
      {"1/0", C, 3},
      {"1/0;", C, 3},  // the division fails before the leftover is seen
      {"1/0 2", C, 4},
      {"1/(-0)", C, 6},
      {"1e308 * 10", C, 10},
      {"(-1e308) - 1e308", C, 16},
      {"2^1024", C, 6},
      {"(-2)^2147483648", C, 15},  // beyond 32 bits an exponent is not integral
      {"0^(-1e10)", C, 9},
      {"0.5^1e19", C, 8},
      {"~(2^63)", C, 7},
      {"1 << (2^63)", C, 11},
      {"1/0 + 2", C, 4},
      {"1/(2-2)", C, 7},
      {"0 and 1/0", C, 9},
      {"1 or 1/0", C, 8},
      {"0 > 1 < 1/0", C, 11},  // a chain evaluates every operand
      {"5 div 0", C, 7},
      {"5 mod 0", C, 7},
      {"1e300 * 1e300", C, 13},
      {"1e308 + 1e308", C, 13},
      {"(-8)^(1/3)", C, 10},
      {"0^0", C, 3},
      {"0^(-1)", C, 6},
      {"0^(-0.5)", C, 8},
      {"10^400", C, 6},
      {"2^1e10", C, 6},
      {"2^1e19", C, 6},  // R of the exponent is beyond 64 bits
      {"1e19 & 1", C, 8},
      {"~1e19", C, 5},
      {"1e19 div 1", C, 10},
      // Failures while converting a literal come at the literal.
      {"1 + 1e999", C, 4},
      {"1e400", C, 0},
  };
  for (const FailureCase& c : cases) {
    Inputs setup;
    setup.args = {Real(1), Real(2)};
    const EvalResult r = Run(c.formula, setup);
    EXPECT_FALSE(r.Ok) << c.formula << " gave " << r.Value;
    EXPECT_EQ(r.ErrorKind, c.kind) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }
}

TEST_F(EvaluatorTest, FailuresAfterAnArgumentComeAtTheTokenAfterIt) {
  const struct {
    const char* formula;
    std::vector<double> args;
    std::int16_t pos;
  } cases[] = {
      // The calculator's formulas with a zero divisor: at the end marker.
      {"1/ (%1 * 3.14 * 2)", {0}, 18},
      {"%1 * %2 * %3 / %4", {1, 1, 1, 0}, 17},
      {"%1 * %2 * %3 / %4", {0, 1, 1, 0}, 17},
      {"%1 / %2 + 1", {1, 0}, 8},
      {"%1 * %2", {1e300, 1e300}, 7},
      {"~%1 + 1", {1e19}, 4},
      {"%1 div 2", {-1e19}, 8},
  };
  for (const auto& c : cases) {
    Inputs setup;
    for (double a : c.args) setup.args.push_back(Real(a));
    const EvalResult r = Run(c.formula, setup);
    EXPECT_FALSE(r.Ok) << c.formula;
    EXPECT_EQ(r.ErrorKind, ErrorCalculation) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }
}

TEST_F(EvaluatorTest, APlainArgumentIsReadOncePerEvaluation) {
  const EvalResult r = Run("%1 * %1 + %2 + %1", {{Real(3), Real(4)}});
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 16);
  EXPECT_EQ(fixture.fetches, (std::vector<int>{1, 1}));
  // An argument the formula does not use is not read at all.
  Run("%2", {{Real(3), Real(4)}});
  EXPECT_EQ(fixture.fetches, (std::vector<int>{0, 1}));
}

TEST_F(EvaluatorTest, ArgumentValuesConvertByKind) {
  TData null;
  TData integer;
  MakeInt(integer, -7);
  const EvalResult r = Run("%1 + %2 + %3 + %4", {{Text("4,7"), integer, null, Real(0.5)}});
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 47 - 7 + 0 + 0.5);
  // A text beyond the double range fails at the token after the reference.
  const EvalResult big = Run("1 + %1 * 2", {{Text("1e999")}});
  EXPECT_EQ(big.ErrorKind, ErrorCalculation);
  EXPECT_EQ(big.ErrorPos, 7);
  // Also when the read is a right operand: at its bracket, not at the division after it.
  const EvalResult divisor = Run("1 / (%1)", {{Text("1e999")}});
  EXPECT_EQ(divisor.ErrorKind, ErrorCalculation);
  EXPECT_EQ(divisor.ErrorPos, 7);
}

// Steps whose failure depends on an argument's value: each also runs through a recording made
// with values that succeed, so the replay meets the failure first-hand.
TEST_F(EvaluatorTest, FailuresThatDependOnAnArgument) {
  const struct {
    const char* formula;
    double arg;
    std::int16_t pos;
  } cases[] = {
      {"1 + 3 / %1", 0, 10},          {"%1 * %1", 1e200, 7},     {"%1 / 2 - %1 * 10", 1e308, 16},
      {"%1 ^ 2 > 1", 1e200, 7},       {"%1 ^ 0.5", -4, 8},       {"%1 ^ (-2)", 0, 9},
      {"(%1 < 2) / (%1 - 1)", 1, 19}, {"7 mod (%1 - 1)", 1, 14},
  };
  for (const auto& c : cases) {
    const EvalResult r = Run(c.formula, {{Real(c.arg)}});
    EXPECT_FALSE(r.Ok) << c.formula;
    EXPECT_EQ(r.ErrorKind, ErrorCalculation) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }
}

TEST_F(EvaluatorTest, AnErrorRecordAsArgumentFailsWithItsKind) {
  const EvalResult calc = Run("1 + %1 * 2", {{ErrorRecord(1)}});
  EXPECT_EQ(calc.ErrorKind, ErrorCalculation);
  EXPECT_EQ(calc.ErrorPos, 7);  // the token after the reference
  const EvalResult syntax = Run("%1", {{ErrorRecord(0)}});
  EXPECT_EQ(syntax.ErrorKind, ErrorSyntax);
  EXPECT_EQ(syntax.ErrorPos, 2);
  // A right operand read in brackets fails at its own bracket, not at the operator's position.
  const EvalResult inner = Run("2 * (%1) + 1", {{ErrorRecord(1)}});
  EXPECT_EQ(inner.ErrorKind, ErrorCalculation);
  EXPECT_EQ(inner.ErrorPos, 7);
  // The text makes the record; a null value with another text is just null.
  TData other = ErrorRecord(1);
  other.StrValue = "something else";
  const EvalResult plain = Run("%1 + 1", {{other}});
  ASSERT_TRUE(plain.Ok);
  EXPECT_EQ(plain.Value, 1);
}

TEST_F(EvaluatorTest, ArrayAndMatrixFailures) {
  const Inputs two{{Real(0), Real(0)}};
  const FailureCase cases[] = {
      {"%2[1]", ErrorCalculation, 4},     // point 2 has no array
      {"%1[1, 1]", ErrorCalculation, 4},  // point 1 has no matrix: at the ","
      {"%1[10]", ErrorCalculation, 5},    // the item does not read
      {"%1[1", ErrorSyntax, 4},           // missing "]"
      {"%1[1)", ErrorSyntax, 4},
      {"%2[1, 5]", ErrorCalculation, 7},  // a null cell
      {"%2[1, 2", ErrorSyntax, 7},
      {"%2[1e19, 0]", ErrorCalculation, 10},  // R of an index beyond 64 bits
      {"%1[]", ErrorSyntax, 3},
  };
  for (const FailureCase& c : cases) {
    const EvalResult r = Run(c.formula, two);
    EXPECT_FALSE(r.Ok) << c.formula;
    EXPECT_EQ(r.ErrorKind, c.kind) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }
  // Matrix indices are passed as R(i), R(j), in that order.
  fixture.grid.reads.clear();
  Run("%2[0.5, 2] + %2[1.5, -3]", two);
  EXPECT_EQ(fixture.grid.reads,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}, {2, -3}}));
}

TEST_F(EvaluatorTest, CallFormPullsWithTheValuesAsReals) {
  fixture.answer = [](std::int32_t n, TData& d) {
    double sum = 0;
    for (const TData* v = &d; v != nullptr; v = v->Next) sum += AsReal(*v);
    MakeReal(d, sum * n);
  };
  const Inputs two{{Real(0), Real(0)}};
  EvalResult r = Run("%2(1, 2 + 3, 0.5) * 2", two);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 26);
  EXPECT_EQ(fixture.pulls.back(), (std::vector<std::string>{"1", "5", "0.5"}));
  // The call form pulls every time; it does not use the cache.
  fixture.pulls.clear();
  r = Run("%1(1) + %1(1)", two);
  EXPECT_EQ(r.Value, 2);
  EXPECT_EQ(fixture.pulls.size(), 2u);

  // No answer: not linked, or a null value.
  fixture.answer = nullptr;
  r = Run("%1(1) + 1", two);
  EXPECT_EQ(r.ErrorKind, ErrorCalculation);
  EXPECT_EQ(r.ErrorPos, 4);  // the ")"
  fixture.answer = [](std::int32_t, TData& d) { MakeNull(d); };
  r = Run("%1(1, 2)", two);
  EXPECT_EQ(r.ErrorKind, ErrorCalculation);
  EXPECT_EQ(r.ErrorPos, 7);
  r = Run("%1(1; 2)", two);
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, 4);
}

TEST_F(EvaluatorTest, ExternalNamesAreAnsweredByTheirDataPoint) {
  fixture.answer = [](std::int32_t n, TData& d) {
    EXPECT_EQ(n, 2);
    if (d.StrValue == "Twice") {
      MakeReal(d, 2 * AsReal(*d.Next));
    } else if (d.StrValue == "ten") {
      MakeInt(d, 10);
    } else if (d.StrValue == "bad") {
      throw FloatFailure(FloatFailure::Kind::Invalid);
    } else {
      MakeNull(d);
    }
  };
  Inputs setup{{Real(1), Real(0)}};
  setup.externalFuncIndex = 2;
  EvalResult r = Run("Twice(%1 + 2) + ten", setup);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 16);
  EXPECT_EQ(fixture.pulls[0], (std::vector<std::string>{"Twice", "3"}));
  EXPECT_EQ(fixture.pulls[1], (std::vector<std::string>{"ten"}));
  // Built-in names come first; the name is handed over as written.
  r = Run("SIN(0) + ten", setup);
  EXPECT_EQ(r.Value, 10);

  const FailureCase cases[] = {
      {"1 + nope * 2", ErrorSyntax, 4},  // no answer: set back to the name
      {"1 + nope(1, 2) * 2", ErrorSyntax, 4},
      {"ten(1", ErrorSyntax, 5},
      {"ten()", ErrorSyntax, 4},
      {"%2", ErrorSyntax, 0},                // the external point is no argument
      {"1 + bad * 2", ErrorCalculation, 8},  // a failure inside the answering element
      {"div", ErrorSyntax, 0},               // keywords are never external
  };
  for (const FailureCase& c : cases) {
    r = Run(c.formula, setup);
    EXPECT_FALSE(r.Ok) << c.formula;
    EXPECT_EQ(r.ErrorKind, c.kind) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }

  // An index of 0 or beyond ArgCount turns external names off.
  for (std::int32_t m : {0, 3, -1}) {
    setup.externalFuncIndex = m;
    r = Run("2 * ten", setup);
    EXPECT_EQ(r.ErrorKind, ErrorSyntax);
    EXPECT_EQ(r.ErrorPos, 4);
  }
}

TEST_F(EvaluatorTest, NestingIsLimited) {
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "1" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  EvalResult r = Run(nested(MaxNesting - 1));
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 1);
  // The whole formula is the first level: bracket number MaxNesting opens one level too many.
  r = Run(nested(MaxNesting));
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, MaxNesting - 1);
  r = Run(std::string(20000, '('));
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, MaxNesting - 1);
  // Function arguments nest the same way.
  std::string calls;
  for (int i = 0; i < 5000; ++i) calls += "abs(";
  r = Run(calls);
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, 4 * (MaxNesting - 1) + 3);
}

TEST_F(EvaluatorTest, FormulaLengthIsLimited) {
  // The longest text the 16-bit scan position reaches: 32767 characters with the marker.
  std::string longest = "1" + std::string(MaxFormulaLength - 3, ' ') + "2";
  ASSERT_EQ(longest.size() + 1, MaxFormulaLength);
  EvalResult r = Run(longest);
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);  // "1 ... 2": the 2 is leftover text
  EXPECT_EQ(r.ErrorPos, MaxFormulaLength - 2);
  r = Run("1" + std::string(MaxFormulaLength - 2, ' '));
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 1);
  // One character more fails at once, at the first index the scan cannot reach, with nothing
  // read.
  r = Run("%1" + std::string(MaxFormulaLength - 2, ' '), {{Real(1)}});
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, static_cast<std::int16_t>(MaxFormulaLength));
  EXPECT_EQ(fixture.fetches[0], 0);
  r = Run(std::string(100000, '('));
  EXPECT_EQ(r.ErrorKind, ErrorSyntax);
  EXPECT_EQ(r.ErrorPos, static_cast<std::int16_t>(MaxFormulaLength));
}

// An argument whose source evaluates the same element again while it is read, as a link back
// into the element does. The inner evaluation is a scan of its own; the outer one keeps the
// value of the text, and the recording it makes or replays stays that of the text.
struct Reentering : ArgumentSource {
  const EvalState* state = nullptr;
  std::vector<double> values;
  std::int32_t reenterAt = 0;  // the argument whose read evaluates again; 0: none
  std::vector<EvalResult> inner;
  bool inside = false;
  void FetchArgument(std::int32_t n, TData& out) override {
    if (n == reenterAt && !inside) {
      inside = true;
      inner.push_back(Evaluate(*state, *this));
      inside = false;
    }
    MakeReal(out, values[static_cast<std::size_t>(n) - 1]);
  }
  ArraySource* ArrayArgument(std::int32_t) override { return nullptr; }
  MatrixSource* MatrixArgument(std::int32_t) override { return nullptr; }
  void PullArgument(std::int32_t, TData& d) override { d.Kind = KindUnlinked; }
};

TEST(EvaluatorNesting, AnEvaluationInsideAReadLeavesTheRecordingAlone) {
  const struct {
    const char* formula;
    double expected;
  } rows[] = {
      {"%1 + %2", 12},
      {"%2 * (1 + %1)", 42},
      {"(%1 - %2) * (%2 - %1) + %1 / %2", -4 + 5.0 / 7},
      {"-(((%2 + 1) * (%1 + 1)) * ((%1 + %2) * (%2 + %1)))", -6912},
  };
  // Each of the first three evaluations (the scan of a new text, the recording one, the one
  // after it) in turn re-enters on the read of %1 or of %2; then three more without.
  for (const auto& row : rows) {
    for (const std::int32_t point : {1, 2}) {
      for (int nested = 1; nested <= 3; ++nested) {
        for (const std::uint64_t version : {std::uint64_t{0}, std::uint64_t{7}}) {
          const std::string text = std::string(row.formula) + EndMarker;
          const std::string where = std::string(row.formula) + ", nested in evaluation " +
                                    std::to_string(nested) + " at %" + std::to_string(point);
          std::vector<double> cache(2);
          std::vector<std::uint8_t> fetched(2);
          Recording recording;
          EvalState state;
          state.FormulaText = text;
          state.ArgCount = 2;
          state.ArgCache = cache.data();
          state.ArgFetched = fetched.data();
          state.Recorded = &recording;
          state.TextVersion = version;
          Reentering source;
          source.state = &state;
          source.values = {5, 7};
          for (int i = 1; i <= nested + 3; ++i) {
            source.reenterAt = i == nested ? point : 0;
            const EvalResult r = Evaluate(state, source);
            EXPECT_TRUE(r.Ok) << where << ": evaluation " << i;
            EXPECT_EQ(r.Value, row.expected) << where << ": evaluation " << i;
          }
          EXPECT_TRUE(recording.Ready()) << where;
          ASSERT_EQ(source.inner.size(), 1u) << where;
          EXPECT_EQ(source.inner[0].Value, row.expected) << where;
        }
      }
    }
  }
}

// The owner's number stands for the text and settings: after a recording under one number, a new
// number with another external data point (or argument count) is evaluated afresh, not by the
// replay of the old recording.
TEST(EvaluatorVersions, ANewNumberWithOtherSettingsIsNotReplayed) {
  struct Points : ArgumentSource {
    void FetchArgument(std::int32_t n, TData& out) override { MakeReal(out, n); }
    ArraySource* ArrayArgument(std::int32_t) override { return nullptr; }
    MatrixSource* MatrixArgument(std::int32_t) override { return nullptr; }
    void PullArgument(std::int32_t n, TData& d) override { MakeReal(d, 100 * n); }
  } source;
  const std::string text = std::string("k * 2 + %1") + EndMarker;
  std::vector<double> cache(4);
  std::vector<std::uint8_t> fetched(4);
  Recording recording;
  EvalState state;
  state.FormulaText = text;
  state.ArgCache = cache.data();
  state.ArgFetched = fetched.data();
  state.Recorded = &recording;
  const struct {
    std::uint64_t version;
    std::int32_t argCount;
    std::int32_t externalFuncIndex;
    double expected;  // k is 100 times the number of its point, %1 is 1
  } rows[] = {
      {1, 3, 2, 401}, {2, 3, 3, 601}, {3, 3, 2, 401}, {4, 4, 4, 801}, {5, 4, 3, 601},
  };
  for (const auto& row : rows) {
    state.TextVersion = row.version;
    state.ArgCount = row.argCount;
    state.ExternalFuncIndex = row.externalFuncIndex;
    // Scanned, recorded, then replayed twice.
    for (int i = 1; i <= 4; ++i) {
      const EvalResult r = Evaluate(state, source);
      EXPECT_TRUE(r.Ok) << "number " << row.version << ", evaluation " << i;
      EXPECT_EQ(r.Value, row.expected) << "number " << row.version << ", evaluation " << i;
    }
    EXPECT_TRUE(recording.Ready()) << "number " << row.version;
  }
}

TEST_F(EvaluatorTest, EveryEvaluationStartsAfresh) {
  const Inputs one{{Real(2)}};
  Run("%1 * 3", one);
  // The cache is cleared at the start: the next evaluation reads the argument again.
  fixture.values[0] = Real(5);
  text = std::string("%1 * 3") + EndMarker;
  EvalState state;
  state.FormulaText = text;
  state.ArgCount = 1;
  state.ArgCache = cache.data();
  state.ArgFetched = fetched.data();
  const EvalResult r = Evaluate(state, fixture);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.Value, 15);
  EXPECT_EQ(fixture.fetches[0], 2);
}

}  // namespace
}  // namespace rcf
