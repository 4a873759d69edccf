// The exact decimal value of a double and its roundings, so that every number the design tools
// print has the same digits on every target, whatever the host's printf or long double does.
#pragma once

#include <string>

namespace rcf::design {

// |x| = 0.d1 d2 d3 ... × 10^(decade + 1), that is d1.d2d3... × 10^decade; digits has no leading
// or trailing zeros, and is empty for zero.
struct Digits {
  std::string digits;
  int decade = 0;
  bool negative = false;
};

// Every digit of a finite double (at most 767 significant digits), exactly.
Digits ExactDigits(double x);

// Rounded to n significant digits (n >= 1), half away from zero; digits then has exactly n.
Digits Significant(Digits d, int n);

// The plain text of x with the given number of decimals, rounded half away from zero: "1000.500",
// "-0.047"; a value that rounds to zero reads without a sign ("0.000").
std::string FixedText(double x, int decimals);

// The shortest plain decimal text ("1.592356687898089", "470", "0.0047") that the window's
// number reader turns back into x exactly; 17 significant digits where no shorter one does
// (they identify a double; the window's reader may still land an ulp away). x finite.
std::string ShortestText(double x);

// The power of ten of x's leading digit: 3 for 4700, -1 for 0.47; x finite and not zero.
int DecadeOf(double x);

}  // namespace rcf::design
