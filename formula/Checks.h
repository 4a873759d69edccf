// The evaluator's failure and its checked steps, shared by the scanner, the recorded program and
// the built-in table: a failure is thrown at a token position, caught once, in Evaluate.
#pragma once

#include <cmath>
#include <cstdint>

#include "formula/Evaluator.h"
#include "runtime/Extended.h"

namespace rcf::formula_detail {

struct FormulaFailure {
  std::int16_t kind;
  std::int16_t pos;
};

[[noreturn]] inline void FailAt(std::int16_t kind, std::int16_t pos) {
  throw FormulaFailure{kind, pos};
}

// R: to the nearest 64-bit integer, halves to even; outside the 64-bit range a calculation
// error at pos.
inline std::int64_t RoundAt(Extended x, std::int16_t pos) {
  const Extended r = NearbyInt(x);  // to nearest, ties to even
  constexpr double Limit = 0x1p63;
  if (!(r >= -Limit && r < Limit)) FailAt(ErrorCalculation, pos);
  return static_cast<std::int64_t>(r);
}

// Rounds an extended result to a double; an infinity or a NaN is a calculation error at pos.
inline double StoreAt(Extended x, std::int16_t pos) {
  const double d = static_cast<double>(x);
  if (!std::isfinite(d)) FailAt(ErrorCalculation, pos);
  return d;
}

}  // namespace rcf::formula_detail
