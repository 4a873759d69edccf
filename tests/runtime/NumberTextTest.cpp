// Number text conversions: the edge-case tables, exact bit patterns of parsed reals, and rows that
// pass only when every rounding step happens where and how it should.
#include "runtime/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "platform/Cp1251.h"
#include "tests/runtime/TextToRealSteps.h"

namespace rcf {
namespace {

using Kind = FloatFailure::Kind;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

std::optional<Kind> FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FloatFailure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(IntToText, Table) {
  const struct {
    std::int32_t input;
    const char* expected;
  } rows[] = {
      {0, "0"},       {-5, "-5"},   {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}, {7, "7"},
      {1000, "1000"}, {-10, "-10"}, {123456789, "123456789"},
  };
  for (const auto& row : rows) EXPECT_EQ(IntToText(row.input), row.expected) << row.input;
}

TEST(TextToInt, Table) {
  const struct {
    std::string input;
    std::int32_t expected;
  } rows[] = {
      {"-12", -12},
      {"+12", 12},
      {" 12", 0},
      {"12abc", 12},
      {"3.9", 3},
      {"", 0},
      {"--5", 0},
      {"-", 0},
      {"+", 0},
      {"+-5", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MAX},
      {"4294967296", 0},
      {"4294967297", 1},
      {"99999999999", 1215752191},
      {"0012", 12},
      {"12 34", 12},
      {"1e5", 1},
      {std::string("\xC0") + "12", 0},
      {"5\xC0", 5},
  };
  for (const auto& row : rows) EXPECT_EQ(TextToInt(row.input), row.expected) << row.input;
}

TEST(HexToInt, Table) {
  const struct {
    std::string input;
    std::int32_t expected;
  } rows[] = {
      {"ff", 255},
      {"$FF", 255},
      {"1g", 1},
      {"ffffffff", -1},
      {"100000000", 0},
      {"", 0},
      {"$", 0},
      {"$$1", 0},
      {"7FFFFFFF", INT32_MAX},
      {"80000000", INT32_MIN},
      {"DeadBeef", -559038737},
      {"123456789", 0x23456789},
      {"0aF", 0xAF},
      {" 1", 0},
      {"-1", 0},
      {"x1", 0},
      {"\xE0", 0},  // Cyrillic "а" is no hexadecimal digit
  };
  for (const auto& row : rows) EXPECT_EQ(HexToInt(row.input), row.expected) << row.input;
}

TEST(IntegerPower, Values) {
  const struct {
    std::int32_t k;
    Extended x;
    Extended expected;
  } rows[] = {
      {0, 5, 1},
      {0, 0, 1},
      {1, 10, 10},
      {3, 10, 1000},
      {10, 2, 1024},
      {-2, 2, 0.25},
      {-3, 0.5, 8},
      {5, -2, -32},
      {2, -3, 9},
      {27, 10, MakeExtended(7450580596923828125, 27)},  // every power up to 10^27 is exact
      {INT32_MIN, 1, 1},
      {INT32_MAX, -1, -1},
      {20000, 0.5, 0},  // underflow passes silently
      // 1 / 10^3 rounded once; multiplying rounded tenths would give ...3C.
      {-3, 10, MakeExtended(0x83126E978D4FDF3B, -73)},
      // The square-and-multiply roundings, not the correctly rounded 10^300 (...2D).
      {300, 10, MakeExtended(0xBF21E44003ACDD2B, 933)},
      {-300, 10, MakeExtended(0xAB70FE17C79AC6CC, -1060)},
      {4000, 10, MakeExtended(0xD1BA8323FE558C3E, 13224)},
      // 1 / 10^4932 lies below the normal extended range: a denormal, no failure.
      {-4932, 10, MakeExtended(0x98491F23CA4D5FE0, -16447)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IntegerPower(row.x, row.k), row.expected)
        << row.k << " " << static_cast<double>(row.x);
  }
}

TEST(IntegerPower, Failures) {
  const struct {
    std::int32_t k;
    Extended x;
    Kind expected;
  } rows[] = {
      {4933, 10, Kind::Overflow},
      {-4933, 10, Kind::Overflow},  // 10^4933 overflows before the reciprocal is taken
      {INT32_MAX, 10, Kind::Overflow},
      {INT32_MIN, 10, Kind::Overflow},
      {16384, 2, Kind::Overflow},
      {-1, 0, Kind::DivideByZero},
      {-20000, 0.5, Kind::DivideByZero},  // the power underflows to 0 first
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FailureOf([&] { IntegerPower(row.x, row.k); }), row.expected) << row.k;
  }
}

TEST(TextToReal, Table) {
  const struct {
    std::string input;
    std::uint64_t expected;
  } rows[] = {
      {"4,7", Bits(47)},
      {"12,5", Bits(125)},
      {" 12", Bits(12)},
      {" -12", Bits(12)},
      {"-5", Bits(-5)},
      {"+5", Bits(5)},
      {"--5", Bits(-5)},
      {"1e3", Bits(1000)},
      {"1E3", Bits(1000)},
      {"2.5e+2", Bits(250)},
      {"1.5e-3", Bits(0.0015)},
      {"1e", Bits(1)},
      {"1e 5", Bits(1)},
      {"1 e5", Bits(100000)},
      {"abc", Bits(0)},
      {"", Bits(0)},
      {"e5", Bits(0)},
      {"1.2.3", Bits(1.2)},
      {"100 Ом"_cp, Bits(100)},
      {"1 000", Bits(1000)},
      {"5.", Bits(5)},
      {".5", Bits(0.5)},
      {"-.5", Bits(-0.5)},
      {"-0", Bits(-0.0)},
      {"-", Bits(-0.0)},
      {"1e-400", Bits(0)},
      {"-1e-400", Bits(-0.0)},
      {"1e2e3", Bits(100)},
      {"1e5x7", Bits(100000)},
      {"1.5e-1.5", Bits(0.15)},
      {"1е3"_cp, Bits(13)},  // a Cyrillic "е" is no exponent letter
      {"0.1", Bits(0.1)},
      {"0.001", Bits(0.001)},  // catches a tenth rounded to double before the first product
      {"3.14", Bits(3.14)},
      {"1e22", Bits(1e22)},
      // Beyond 2^64 the character code and the 48 are added and taken away one at a time.
      {"289562921532805398228416", 0x44CEA89E6419FD04},
      {"1e308", Bits(1e308)},
      {"17976931348623158e292", Bits(DBL_MAX)},
      {"1e-323", 0x0000000000000002},
      {"0." + std::string(322, '0') + "5", 0x000000000000000A},
      {"0." + std::string(400, '0') + "1", Bits(0)},
      // The step roundings, not the nearest double:
      {"0.3", 0x3FD3333333333334},
      {"0.7", 0x3FE6666666666667},
      {"1.9", 0x3FFE666666666667},  // d × s joins r unrounded; rounding it first gives ...666
      {"0.76210142", 0x3FE863228464533D},
      {"159.2356687898", Bits(159.23566878979994)},
      {"0.000001", 0x3EB0C6F7A0B5ED8E},
      {"2.2250738585072014e-308", 0x0010000000000001},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Bits(TextToReal(row.input)), row.expected) << row.input;
  }
}

TEST(TextToReal, StepRoundingIsNotCorrectRounding) {
  EXPECT_NE(Bits(159.23566878979994), Bits(159.2356687898));
  EXPECT_NE(Bits(TextToReal("0.3")), Bits(0.3));
  EXPECT_NE(Bits(TextToReal("0.7")), Bits(0.7));
}

TEST(TextToReal, Overflow) {
  const std::string rows[] = {
      "1e400",
      "-1e400",
      "1e5000",  // already inside the power of ten
      "0e5000",  // the power fails before it is multiplied by zero
      "1.7976931348623159e308",
      "1" + std::string(309, '0'),
      "1" + std::string(400, '0') + "e-400",  // the digits alone overflow
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FailureOf([&] { TextToReal(row); }), Kind::Overflow) << row.substr(0, 30);
  }
}

TEST(TextToReal, EveryByteBetweenDigits) {
  // "1", a byte, "2": only digits, ".", "E" and "e" mean anything there.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::string text = std::string("1") + c + "2";
    double expected = 12;
    if (c >= '0' && c <= '9') expected = 100 + 10 * (c - '0') + 2;
    if (c == '.') expected = 1.2;
    if (c == 'e' || c == 'E') expected = 100;
    EXPECT_EQ(Bits(TextToReal(text)), Bits(expected)) << b;
  }
}

// TextToReal takes shortcuts (integer steps while the whole part is exact, a table of fraction
// scales, nothing for a zero fraction digit, fraction steps in doubles away from the points where
// the extended rounding could decide, exact powers of ten); they must give the bits of the
// step-by-step rule, or fail alike. Two million random texts: the calculator's kind of numbers,
// long digit runs that leave the exact range, exponents, and the bytes the rule skips.
TEST(TextToReal, ShortcutsGiveTheBitsOfTheStepByStepRule) {
  std::mt19937_64 rng(20240611);
  const auto pick = [&](std::string_view from) { return from[rng() % from.size()]; };
  const auto attempt = [](std::string_view t, auto convert) -> std::optional<double> {
    try {
      return convert(t);
    } catch (const FloatFailure&) {
      return std::nullopt;
    }
  };
  for (int i = 0; i < 2000000; ++i) {
    std::string text;
    const std::size_t length = 1 + rng() % (i % 8 == 0 ? 40 : 22);
    if (rng() % 4 == 0) text += '-';
    for (std::size_t j = 0; j < length; ++j) {
      const unsigned roll = rng() % 100;
      if (roll < 80) {
        text += pick("0123456789");
      } else if (roll < 88) {
        text += '.';
      } else if (roll < 92) {
        text += pick("eE");
        if (rng() % 2 == 0) text += pick("+-");
      } else {
        text += pick(" ,-+x\xC0");
      }
    }
    const std::optional<double> fast =
        attempt(text, [](std::string_view t) { return TextToReal(t); });
    const std::optional<double> steps =
        attempt(text, [](std::string_view t) { return steps::TextToReal(t); });
    ASSERT_EQ(fast.has_value(), steps.has_value()) << text;
    if (fast) {
      ASSERT_EQ(Bits(*fast), Bits(*steps)) << text;
    }
  }
}

// The texts the edit boxes and formula literals hand over: a few digits on each side of the point,
// an optional exponent, blanks, signs and units around them. These take the integer whole part,
// the exact powers of ten and the fraction steps kept in the extended register.
TEST(TextToReal, ShortNumbersGiveTheBitsOfTheStepByStepRule) {
  std::mt19937_64 rng(20261216);
  const auto digits = [&](std::string& text, std::size_t count) {
    for (std::size_t j = 0; j < count; ++j) text += static_cast<char>('0' + rng() % 10);
  };
  for (int i = 0; i < 1000000; ++i) {
    std::string text;
    if (rng() % 4 == 0) text += ' ';
    if (rng() % 3 == 0) text += rng() % 2 == 0 ? '-' : '+';
    digits(text, rng() % 5);
    if (rng() % 3 != 0) {
      text += '.';
      digits(text, rng() % 6);
    }
    if (rng() % 4 == 0) {
      text += rng() % 2 == 0 ? 'e' : 'E';
      if (rng() % 2 == 0) text += rng() % 2 == 0 ? '-' : '+';
      digits(text, rng() % 3);
    }
    if (rng() % 8 == 0) text += " Ом"_cp;
    ASSERT_EQ(Bits(TextToReal(text)), Bits(steps::TextToReal(text))) << text;
  }
}

// Past about 325 fraction digits the scale has become zero and further digits add nothing.
TEST(TextToReal, FractionDigitsPastTheLastScale) {
  for (const std::size_t zeros : {300u, 320u, 330u, 398u, 399u, 400u, 600u}) {
    for (const char* tail : {"1", "9", "123456789", "5e3"}) {
      const std::string text = "7." + std::string(zeros, '0') + tail;
      EXPECT_EQ(Bits(TextToReal(text)), Bits(steps::TextToReal(text))) << zeros << tail;
    }
  }
  EXPECT_EQ(Bits(TextToReal("0." + std::string(330, '0') + "9")), Bits(0.0));
  EXPECT_NE(Bits(TextToReal("0." + std::string(300, '0') + "9")), Bits(0.0));
}

TEST(RealToText, Table) {
  const struct {
    double input;
    std::string expected;
  } rows[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.5, "0.5"},
      {0.001, "0.001"},
      {0.003, "0.003"},
      {0.00314, "0.00314"},
      {1e-9, "0.000000001"},
      {1e-20, "0.00000000000000000001"},
      {159.2356687898, "159.2356687898"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {-1.0 / 7, "-0.142857142857143"},
      {0.1 + 0.2, "0.3"},
      {std::nextafter(1.0, 0.0), "1"},
      {1000000, "1000000"},
      {123456789012345678.0, "123456789012346000"},
      {9007199254740992.0, "9007199254740990"},
      {1e20, "100000000000000000000"},
      {0.1, "0.1"},
      {1e-5, "0.00001"},
      {0.07, "0.07"},
      {12345.678, "12345.678"},
      {100, "100"},
      {1e15, "1000000000000000"},
      {999999999999999.9, "1000000000000000"},
      {12345678901234567.0, "12345678901234600"},
      // 2^-22 scales exactly to ...562.5: ties go to even, not up to ...563.
      {0x1p-22, "0.000000238418579101562"},
      {DBL_MAX, "179769313486232" + std::string(294, '0')},
      {-DBL_MAX, "-179769313486232" + std::string(294, '0')},
      {0x1p-1074, "0." + std::string(323, '0') + "494065645841247"},
      // Each step divides by ten; multiplying by a rounded tenth ends in ...207.
      {6.475543439522065e+299, "647554343952206" + std::string(285, '0')},
      {NaN, "Nan"},
      {Inf, "+Inf"},
      {-Inf, "-Inf"},
  };
  for (const auto& row : rows) EXPECT_EQ(RealToText(row.input), row.expected) << row.input;
}

TEST(RealToFixed, Table) {
  const struct {
    double input;
    std::int32_t width;
    std::int32_t decimals;
    std::string expected;
  } rows[] = {
      {0.0, 10, 3, "     0.000"},
      {-0.0, 10, 3, "    -0.000"},
      {-0.0001, 10, 3, "    -0.000"},
      {0.001, 10, 3, "     0.001"},
      {1e-9, 10, 3, "     0.000"},
      {0.0005, 10, 3, "     0.001"},
      {0.0015, 10, 3, "     0.002"},  // below the half as a double, a half once rounded
      {0.0025, 10, 3, "     0.003"},  // away from zero, not to even
      {2.0005, 10, 3, "     2.001"},
      {1.0005, 10, 3, "     1.000"},
      {99.9995, 10, 3, "    99.999"},
      {-2.5, 10, 3, "    -2.500"},
      {159.2356687898, 10, 3, "   159.236"},
      {1000000, 10, 3, "1000000.000"},
      {123456789.98765, 10, 3, "123456789.988"},
      {1e36, 10, 3, "1000000000000000042000000000000000000.000"},
      {2e36, 10, 3, " 2.0E+0036"},
      {1e100, 10, 3, " 1.0E+0100"},
      {NaN, 10, 3, "       Nan"},
      {Inf, 10, 3, "      +Inf"},
      {-Inf, 10, 3, "      -Inf"},
      {NaN, 0, 0, "Nan"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 3, 0, "  1"},
      {9.6, 0, 0, "10"},  // carry into the leading position
      {999.9995, 0, 3, "1000.000"},
      {99.96, 6, 1, " 100.0"},
      {0.15, 0, 1, "0.1"},  // 0.1499999999999999944
      {0.25, 0, 1, "0.3"},
      {123.456, 1, 2, "123.46"},
      {0.000123, 0, 5, "0.00012"},
      {1e-9, 0, 12, "0.000000001000"},
      {1.0 / 3, 0, 20, "0.33333333333333331000"},  // beyond 17 decimals only zeros
      // 1 + 2^-18 times 10^17 is exactly ...562.5; the integer rounding takes it to even.
      {1 + 0x1p-18, 0, 17, "1.00000381469726562"},
      {1e15 + 0.5, 0, 0, "1000000000000001"},
      {1e20, 0, 0, "100000000000000000000"},
      {1.3e36, 0, 0, "1300000000000000070000000000000000000"},
      // Divided by 10^34; multiplying by 10^-34 would end in ...029.
      {1.412318338164205e+35, 0, 0, "1412318338164205028" + std::string(17, '0')},
      {0x1p-1074, 0, 3, "0.000"},
      {-0x1p-1074, 0, 3, "-0.000"},
      // Scientific form from 2^120 on.
      {1.33e36, 0, 0, " 1.3E+0036"},
      {-2e36, 10, 3, "-2.0E+0036"},
      {DBL_MAX, 10, 3, " 1.8E+0308"},
      {1e308, 12, 3, " 1.000E+0308"},
      {2e36, 20, 3, " 2.00000000000E+0036"},
      {2e36, 30, 3, "     2.00000000000000008E+0036"},  // at most 18 digits
      {2e36, 9, 3, " 2.0E+0036"},                       // at least 2 digits
      {9.96e36, 10, 3, " 1.0E+0037"},
      {1.2999e38, 10, 3, " 1.3E+0038"},
      // With a leading carry digit the first dropped digit is the fourth; the third is cut.
      {1.26e38, 10, 3, " 1.2E+0038"},
      {1.26e87, 10, 3, " 1.2E+0087"},  // also pins the power of ten taken out first
      {9.92e86, 10, 3, " 9.9E+0086"},
      // Negative width and decimals count as zero.
      {1.0, -5, -3, "1"},
      {2.5, -1, -1, "3"},
      {2e36, -1, 3, " 2.0E+0036"},
      {-1.5, INT32_MIN, INT32_MIN, "-2"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RealToFixed(row.input, row.width, row.decimals), row.expected)
        << row.input << " " << row.width << " " << row.decimals;
  }
}

TEST(RealToFixed, WidthAndDecimalLimits) {
  const struct {
    double input;
    std::int32_t width;
    std::int32_t decimals;
    std::string expected;
  } rows[] = {
      {1.0, 300, 0, std::string(254, ' ') + "1"},
      {1.0, INT32_MAX, 0, std::string(254, ' ') + "1"},
      {1.0, 0, 300, "1." + std::string(216, '0')},
      {1e-5, 0, 216, "0.00001" + std::string(211, '0')},
      {NaN, 1000, 0, std::string(252, ' ') + "Nan"},
      {2e36, 255, 3, std::string(229, ' ') + " 2.00000000000000008E+0036"},
      // The longest fixed text fills the 255 characters exactly.
      {-1.3e36, 255, 216,
       "-1300000000000000070" + std::string(18, '0') + "." + std::string(216, '0')},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RealToFixed(row.input, row.width, row.decimals), row.expected)
        << row.input << " " << row.width << " " << row.decimals;
  }
}

TEST(LowerAscii, Table) {
  const struct {
    std::string input;
    std::string expected;
  } rows[] = {
      {"", ""},       {"ABC xyz", "abc xyz"}, {"@AZ[`az{", "@az[`az{"},
      {"1E5", "1e5"}, {"КОм"_cp, "КОм"_cp},   {"МОм E"_cp, "МОм e"_cp},
  };
  for (const auto& row : rows) EXPECT_EQ(LowerAscii(row.input), row.expected) << row.input;
}

TEST(LowerAscii, EveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char expected = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
    EXPECT_EQ(LowerAscii(std::string(1, c)), std::string(1, expected)) << b;
  }
}

TEST(FloatFailure, Messages) {
  const struct {
    Kind kind;
    const char* expected;
  } rows[] = {
      {Kind::Overflow, "Floating point overflow"},
      {Kind::DivideByZero, "Floating point division by zero"},
      {Kind::Invalid, "Invalid floating point operation"},
  };
  for (const auto& row : rows) EXPECT_STREQ(FloatFailure(row.kind).what(), row.expected);
}

}  // namespace
}  // namespace rcf
