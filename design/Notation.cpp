// Writing four significant digits with an SI prefix.
#include "design/Notation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/NumberText.h"

namespace rcf::design {

std::string Engineering(double value, std::string_view unit) {
  static constexpr std::string_view Prefixes[] = {"ф", "п", "н", "мк", "м", "", "к", "М", "Г", "Т"};
  constexpr int Lowest = -5;  // femto, as groups of three decades
  if (value == 0 || !std::isfinite(value)) {
    return std::string(value == 0 ? "0.000 " : "? ") + std::string(unit);
  }
  const long double magnitude = std::fabs(static_cast<long double>(value));
  int group = static_cast<int>(std::floor(std::log10(magnitude) / 3));
  group = std::clamp(group, Lowest, Lowest + 9);
  for (int pass = 0; pass < 3; ++pass) {
    const long double m = ScaleDown(value, 3 * group);
    const long double a = std::fabs(m);
    const int decimals = a >= 100 ? 1 : a >= 10 ? 2 : 3;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, m);
    const long double shown = std::fabs(std::strtold(buffer, nullptr));
    // Rounding may carry into the next group (999.96 reads 1.000 of the next prefix), and log10
    // may land a group off near a power of a thousand.
    if (shown >= 1000 && group < Lowest + 9) {
      ++group;
    } else if (shown < 1 && group > Lowest) {
      --group;
    } else {
      return std::string(buffer) + " " + std::string(Prefixes[group - Lowest]) + std::string(unit);
    }
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4Lg", static_cast<long double>(value));
  return std::string(buffer) + " " + std::string(unit);
}

}  // namespace rcf::design
