// Component values as the window takes them: a number text and a unit of its lists, with the
// power of ten each unit stands for, and the choice of unit a value reads best in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Extended.h"

namespace rcf::design {

enum class Kind { Resistance, Capacitance };

// The unit list's item at index (UTF-8), and the power of ten of that unit in ohms or farads:
// Ом 0, кОм 3, МОм 6; мкФ -6, нФ -9, пФ -12.
std::string_view UnitName(Kind kind, int unit);
int UnitExponent(Kind kind, int unit);

// The unit a value in ohms or farads reads best in: the largest whose number is at least 1, or
// the smallest unit for smaller values; chosen from the decade of the decimal the double stands
// for (15 significant digits), so that the double nearest 10^-6, a hair below it, reads in
// microfarads.
int UnitFor(Kind kind, double value);
// The same for a value whose leading digit has the power of ten `decade`.
int UnitForDecade(Kind kind, int decade);

// mantissa * 10^exponent, exactly: a standard value such as 47 * 10^2 ohms.
struct Decimal {
  std::int64_t mantissa = 0;  // positive
  int exponent = 0;

  Extended value() const;
  // The power of ten of the leading digit: 3 for 4700.
  int decade() const;
};

// The plain decimal text of mantissa * 10^exponent, without an exponent or trailing zeros:
// "4.7", "470", "0.047".
std::string DecimalText(std::int64_t mantissa, int exponent);
// The same for a digit string: PlainText("47", -1) is "4.7".
std::string PlainText(std::string digits, int exponent);

// 10^n in the extended format: exact for |n| <= 27, one rounding beyond.
Extended PowerOfTen(int n);
// x / 10^n with one rounding when 10^|n| is exact (|n| <= 27).
Extended ScaleDown(Extended x, int n);

// A component as the window is given it: the number text (ASCII), the unit index, and the value
// in ohms or farads.
struct Component {
  std::string text;
  int unit = 0;
  double value = 0;
};

// Limits in ohms, farads and hertz. Three decimals of the frequency text show 0.001 Hz; the
// component limits are three decades beyond the smallest and largest unit of each list.
inline constexpr double MinR = 1e-3, MaxR = 1e9;
inline constexpr double MinC = 1e-15, MaxC = 1.0;
inline constexpr double MinF = 1e-3, MaxF = 1e9;
// Whether x lies within [low, high]; a limit typed exactly may read a hair beyond it.
bool InRange(Extended x, double low, double high);
// Whether a value in ohms or farads lies within its kind's limits; zero too where zeroAllowed.
bool WithinLimits(Kind kind, Extended x, bool zeroAllowed);
// Those limits as messages say them: "0.001 Ом to 1000 МОм", "0.001 пФ to 1000000 мкФ".
std::string_view LimitsText(Kind kind);

// A standard value in the unit it reads best in.
Component ComponentOf(Kind kind, Decimal d);

// "4.7 кОм": the number text and the unit's name (UTF-8).
std::string ComponentText(Kind kind, const Component& c);

}  // namespace rcf::design
