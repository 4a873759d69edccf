// The text-to-real rule written step by step, with none of the shortcuts of TextToReal: every
// digit of the whole part as (r * 10 + c) - 48 in extended precision rounded to a double, every
// fraction digit with its scale s := t * s rounded to a double and r := r + d * s likewise. The
// reference that TextToReal's fast paths are checked against.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Extended.h"
#include "runtime/NumberText.h"

namespace rcf::steps {

inline double TextToReal(std::string_view text) {
  constexpr Extended Tenth = MakeExtended(0xCCCCCCCCCCCCCCCD, -67);
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  double r = 0;
  double s = 1;
  bool fraction = false;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= '0' && c <= '9') {
      if (!fraction) {
        r = StoreDouble((static_cast<Extended>(r) * 10 + c) - 48);
      } else {
        s = StoreDouble(Tenth * s);
        r = StoreDouble(static_cast<Extended>(r) + static_cast<Extended>(c - '0') * s);
      }
    } else if (c == '.') {
      if (fraction) break;
      fraction = true;
    } else if (c == 'E' || c == 'e') {
      const std::int32_t k = TextToInt(text.substr(i + 1));
      r = StoreDouble(CheckedMul(IntegerPower(10, k), r));
      break;
    }
  }
  return negative ? -r : r;
}

}  // namespace rcf::steps
