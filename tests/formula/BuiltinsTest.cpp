// The built-in constants and functions: values in radians and degrees, the step forms, and the
// syntax and calculation failures with their positions; each formula through both paths of the
// evaluator.
#include "formula/Evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/formula/BothPaths.h"

namespace rcf {
namespace {

// Built-ins need no arguments: an element without data points.
struct NoArguments : ArgumentSource {
  void FetchArgument(std::int32_t, TData&) override {}
  ArraySource* ArrayArgument(std::int32_t) override { return nullptr; }
  MatrixSource* MatrixArgument(std::int32_t) override { return nullptr; }
  void PullArgument(std::int32_t, TData& d) override { d.Kind = KindUnlinked; }
};

constexpr double Radians = 1;
constexpr double Degrees = 0.017453292519943295;
constexpr double Pi = 3.141592653589793;

EvalResult Calc(const std::string& formula, double angleFactor = Radians) {
  const std::string text = formula + EndMarker;
  return both_paths::Evaluate(formula, [&](Recording* recording) {
    EvalState state;
    state.FormulaText = text;
    state.AngleFactor = angleFactor;
    state.Recorded = recording;
    NoArguments none;
    return both_paths::Outcome{Evaluate(state, none), {}};
  });
}

struct ValueCase {
  const char* formula;
  double expected;
  bool exact;  // false: transcendental, equal up to the last places
};

TEST(BuiltinsTest, ValuesInRadians) {
  const ValueCase cases[] = {
      {"pi", Pi, true},
      {"Pi * 2", 2 * Pi, true},
      {"e", 2.718281828459045, true},
      {"sqrt(16)", 4, true},
      {"SQRT(2)", 1.4142135623730951, true},
      {"sqr(-3)", 9, true},
      {"abs(-3)", 3, true},
      {"abs(2)", 2, true},
      {"sign(-3)", -1, true},
      {"sign(2.5)", 1, true},
      {"sign(0)", 0, true},
      {"odd(3)", 1, true},
      {"even(3)", 0, true},
      {"odd(2.5)", 0, true},
      {"odd(-3)", 1, true},
      {"even(-2)", 1, true},
      {"round(2.5)", 2, true},
      {"round(3.5)", 4, true},
      {"round(-2.5)", -2, true},
      {"round(7, 5)", 5, true},
      {"round(8, 5)", 10, true},
      {"round(7, 0)", 7, true},
      {"trunc(7.9, 2)", 6, true},
      {"trunc(-7.9)", -7, true},
      {"trunc(1.5, 0)", 1.5, true},
      {"frac(7, 2)", 1, true},
      {"frac(-7, 2)", -1, true},
      {"frac(7, 0)", 0, true},
      {"frac(2.75)", 0.75, true},
      {"frac(-2.75)", -0.75, true},
      {"frac(1e20)", 0, true},
      {"floor(-7, 2)", -8, true},
      {"floor(-7.5)", -8, true},
      {"floor(7.5)", 7, true},
      {"floor(3)", 3, true},
      {"ceil(7, 2)", 8, true},
      {"ceil(7.5)", 8, true},
      {"ceil(-7.5)", -7, true},
      {"ceil(3)", 3, true},
      {"min(3, 1, 2)", 1, true},
      {"max(3, 1, 2)", 3, true},
      {"max(1, 5, 2, 9, 4)", 9, true},
      {"min(2, 2)", 2, true},
      {"max(abs(-5), sqr(2)) + 1", 6, true},
      {"log(2, 8)", 3, true},
      {"log(10, 1000)", 3, false},
      {"lg(1000)", 3, false},
      {"lg(0.01)", -2, false},
      {"ln(1)", 0, true},
      {"ln(e)", 1, false},
      {"exp(0)", 1, true},
      {"exp(1)", 2.718281828459045, false},
      {"cos(0)", 1, true},
      {"sin(0)", 0, true},
      {"tg(0)", 0, true},
      {"sin(pi/6)", 0.5, false},
      {"tg(1)", 1.5574077246549023, false},
      {"ctg(1)", 0.6420926159343306, false},
      {"arccos(1)", 0, true},
      {"arccos(-1)", Pi, true},
      {"arccos(0.5)", Pi / 3, false},
      {"arcsin(1)", Pi / 2, true},
      {"arcsin(-0.5)", -Pi / 6, false},
      {"arctg(0)", 0, true},
      {"arctg(1)", Pi / 4, true},
      {"arcctg(0)", Pi / 2, true},
      {"arcctg(-1)", 3 * Pi / 4, false},
      {"atan(1, -1)", 3 * Pi / 4, false},
      {"atan(-1, -1)", -3 * Pi / 4, false},
      {"ch(0)", 1, true},
      {"sh(0)", 0, true},
      {"th(0)", 0, true},
      {"ch(1)", 1.5430806348152437, false},
      {"sh(1)", 1.1752011936438014, false},
      {"th(1)", 0.7615941559557649, false},
      {"cth(1)", 1.3130352854993312, false},
      {"th(-400)", -1, true},  // e^-800 underflows to 0 without failing
      {"arcch(1)", 0, true},
      {"arcch(2)", 1.3169578969248166, false},
      {"arcsh(0)", 0, true},
      {"arcsh(1)", 0.881373587019543, false},
      {"arcsh(-1)", -0.881373587019543, false},
      {"arcsh(-1e10)", -23.718998110500401, false},
      {"arcth(0)", 0, true},
      {"arcth(0.5)", 0.5493061443340549, false},
      {"arccth(2)", 0.5493061443340549, false},
      // Beyond 2^63 the sine and the cosine give 0.
      {"sin(2^63)", 0, true},
      {"cos(-2^64)", 0, true},
      {"cos(2^63)", 0, true},
      {"sin(-2^63)", 0, true},
      {"PI", Pi, true},
      {"Sin(0) + COS(0)", 1, true},
      {"odd(-2.5)", 0, true},  // R(-2.5) is -2
      {"even(0.5)", 1, true},
      {"odd(-2^63)", 0, true},
      {"round(-7, 5)", -5, true},
      {"round(-7.5, 5)", -10, true},  // R(-1.5) is -2
      {"round(7.5, 5)", 10, true},    // R(1.5) is 2
      {"ceil(-7, 2)", -6, true},
      {"floor(7, -2)", 8, true},  // v = -3.5
      {"ceil(7, -2)", 6, true},
      {"trunc(7.9, 0)", 7.9, true},
      {"floor(7.5, 0)", 7.5, true},
      {"ceil(7, 0)", 7, true},
      {"frac(7.5, 0.5)", 0, true},
      {"frac(-7.5)", -0.5, true},
      {"trunc(-2^63)", -9223372036854775808.0, true},
      {"max(2, 2)", 2, true},
      {"min(5, 4, 3, 2, 1)", 1, true},
      {"max(-1, -2) + min(-1, -2)", -3, true},
      {"log(2, 0.5)", -1, true},
      {"log(0.5, 4)", -2, true},
      {"atan(0, 0)", 0, true},
      {"atan(1, 0)", Pi / 2, true},
      {"atan(0, -1)", Pi, true},
      {"arcctg(1)", Pi / 4, true},
      {"sign(1e-300)", 1, true},
      {"ch(-710) > 1e308", 1, true},  // e^-710 is subnormal; its reciprocal stays in range
      {"cth(-400)", -1, true},        // e^-800 underflows to 0
      {"sqrt(0)", 0, true},
      {"arcsin(-1)", -Pi / 2, true},
  };
  for (const ValueCase& c : cases) {
    const EvalResult r = Calc(c.formula);
    ASSERT_TRUE(r.Ok) << c.formula << " failed: kind " << r.ErrorKind << " at " << r.ErrorPos;
    if (c.exact) {
      EXPECT_EQ(r.Value, c.expected) << c.formula;
    } else {
      EXPECT_DOUBLE_EQ(r.Value, c.expected) << c.formula;
    }
  }
}

TEST(BuiltinsTest, ValuesInDegrees) {
  const ValueCase cases[] = {
      {"sin(30)", 0.5, false},
      {"cos(60)", 0.5, false},
      {"tg(45)", 1, false},
      {"ctg(45)", 1, false},
      {"arctg(1)", 45, false},
      {"arcsin(0.5)", 30, false},
      {"arccos(0)", 90, false},
      {"arcctg(1)", 45, false},
      {"atan(1, -1)", 135, false},
      {"ch(1)", 1.5430806348152437, false},  // hyperbolic functions ignore the unit
      {"atan(1, 1)", 45, false},
      {"arccos(-1)", 180, false},
      {"arcctg(-1)", 135, false},
      {"sin(-90)", -1, false},
      {"sin(6e20)", 0, true},  // 2^63 or more after the factor
      {"cos(-6e20)", 0, true},
  };
  for (const ValueCase& c : cases) {
    const EvalResult r = Calc(c.formula, Degrees);
    ASSERT_TRUE(r.Ok) << c.formula;
    EXPECT_NEAR(r.Value, c.expected, 1e-14 * std::fabs(c.expected)) << c.formula;
  }
}

struct FailureCase {
  const char* formula;
  std::int16_t kind;
  std::int16_t pos;
  double angleFactor = Radians;
};

TEST(BuiltinsTest, Failures) {
  constexpr std::int16_t S = ErrorSyntax;
  constexpr std::int16_t C = ErrorCalculation;
  const FailureCase cases[] = {
      // Calculation failures come at the token after the last argument, normally the ")".
      {"ctg(0)", C, 5},
      {"cth(0)", C, 5},
      {"ln(0)", C, 4},
      {"ln(-1)", C, 5},
      {"lg(-1)", C, 5},
      {"lg(0)", C, 4},
      {"sqrt(-1)", C, 7},
      {"arcsin(2)", C, 8},
      {"arccos(-1.5)", C, 11},
      {"arcch(0.5)", C, 9},
      {"arcch(-2)", C, 8},
      {"arcth(1)", C, 7},
      {"arcth(-1)", C, 8},
      {"arcth(2)", C, 7},
      {"arccth(0.5)", C, 10},
      {"arccth(1)", C, 8},
      {"arccth(-1)", C, 9},
      {"log(1, 5)", C, 8},
      {"log(0, 5)", C, 8},
      {"log(2, -1)", C, 9},
      {"exp(710)", C, 7},
      {"sqr(1e200)", C, 9},
      {"ch(710)", C, 6},
      {"sh(710)", C, 6},
      {"th(400)", C, 6},
      {"trunc(1e20)", C, 10},
      {"trunc(1, 1e-300)", C, 15},
      {"round(1e19)", C, 10},
      {"floor(1e19)", C, 10},
      {"ceil(-1e19)", C, 10},
      {"odd(1e19)", C, 8},
      {"even(-1e19)", C, 10},
      {"tg(2^63)", C, 7},
      {"ctg(-2^63)", C, 9},
      {"tg(2^64)", C, 7},
      // In degrees the limit applies to the argument after the factor.
      {"tg(6e20)", C, 7, Degrees},
      {"ctg(-6e20)", C, 9, Degrees},
      {"ctg(0)", C, 5, Degrees},
      {"ctg(1e-320)", C, 10},  // 1/tiny leaves the double range
      {"cth(1e-20)", C, 9},    // e^2e-20 rounds to 1
      {"ch(-746)", C, 7},      // e^-746 is 0: its reciprocal divides by zero
      {"sh(-745)", C, 7},      // the reciprocal of the smallest subnormal leaves the range
      {"cth(400)", C, 7},
      {"exp(1e308)", C, 9},
      {"arccos(1.0000000000000002)", C, 25},
      {"arcsin(-1.5)", C, 11},
      {"arcsh(1e308) + sqr(1e308)", C, 24},
      {"log(-2, 8)", C, 9},
      {"log(2, 0)", C, 8},
      {"round(-1e19, 0.5)", C, 16},
      {"round(5, 1e-300)", C, 15},
      {"odd(2^63)", C, 8},
      // Computed before the ")" is checked, whatever the token after the last argument is.
      {"sqrt(-1 2)", C, 8},
      {"trunc(1e20, 1, 2)", C, 13},
      {"max(1, 2, 3 4)", S, 12},
      {"1 + ln(0) * 2", C, 8},
      {"max(1, 2, 1/0)", C, 13},
      // The value is computed before the ")" is checked.
      {"sqrt(-1, 2)", C, 7},
      {"ln(0, 1)", C, 4},
      // Syntax: arity, brackets, keywords.
      {"sin(1, 2)", S, 5},
      {"sin 1", S, 4},
      {"sin", S, 3},
      {"sin(", S, 4},
      {"sin()", S, 4},
      {"sin[1]", S, 3},
      {"abs(-3", S, 6},
      {"pi()", S, 2},
      {"e(1)", S, 1},
      {"max(3)", S, 5},
      {"min(1)", S, 5},
      {"min(1, 2", S, 8},
      {"log(8)", S, 5},
      {"log(0)", S, 5},  // the missing argument comes before the computation
      {"log(2 8)", S, 6},
      {"min(1, 2, 3", S, 11},
      {"min(1, , 2)", S, 7},
      {"sqrt(-1", C, 7},
      {"PI(1)", S, 2},
      {"Sqrt[4]", S, 4},
      {"NOT", S, 3},
      {"1 + Div", S, 4},
      {"atan(1)", S, 6},
      {"round(1, 2, 3)", S, 10},
      {"and", S, 0},
      {"2 + OR", S, 4},
      {"xor(1, 2)", S, 0},
      {"mod", S, 0},
      {"pie", S, 0},
      {"sin2(1)", S, 0},
  };
  for (const FailureCase& c : cases) {
    const EvalResult r = Calc(c.formula, c.angleFactor);
    EXPECT_FALSE(r.Ok) << c.formula << " gave " << r.Value;
    EXPECT_EQ(r.ErrorKind, c.kind) << c.formula;
    EXPECT_EQ(r.ErrorPos, c.pos) << c.formula;
  }
}

}  // namespace
}  // namespace rcf
