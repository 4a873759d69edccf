// Extended-precision arithmetic as the program's floating-point environment does it: every step
// in the 80-bit format (64-bit significand), rounded to double where a value is stored, and an
// overflow, a division by zero or an invalid operation raised as a failure instead of producing
// an infinity or a NaN. Checked explicitly; hardware traps are never relied on.
#pragma once

#include <cmath>
#include <exception>
#include <limits>

namespace rcf {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the number conversions need the x86 80-bit extended format");
static_assert(std::numeric_limits<double>::is_iec559);

// The angle factor of degrees, pi/180 as a double; radians have the factor 1. Shared by the
// elements whose trigonometry may work in degrees (Arithmetic, Formula).
inline constexpr double DegreesFactor = 0.017453292519943295;

// A floating-point failure of the environment.
class FloatFailure : public std::exception {
 public:
  enum class Kind { Overflow, DivideByZero, Invalid };
  explicit FloatFailure(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  const char* what() const noexcept override;

 private:
  Kind kind_;
};

// Passes a finite result on; an infinity is an overflow and a NaN an invalid operation.
inline Extended CheckExtended(Extended v) {
  if (std::isnan(v)) throw FloatFailure(FloatFailure::Kind::Invalid);
  if (std::isinf(v)) throw FloatFailure(FloatFailure::Kind::Overflow);
  return v;
}

// Rounds an extended value to the nearest double, ties to even; a value beyond the double range
// is an overflow (a value below it becomes a denormal or zero silently).
inline double StoreDouble(Extended v) {
  const double d = static_cast<double>(CheckExtended(v));
  if (std::isinf(d)) throw FloatFailure(FloatFailure::Kind::Overflow);
  return d;
}

inline Extended CheckedMul(Extended a, Extended b) { return CheckExtended(a * b); }
inline Extended CheckedAdd(Extended a, Extended b) { return CheckExtended(a + b); }
inline Extended CheckedSub(Extended a, Extended b) { return CheckExtended(a - b); }
inline Extended CheckedDiv(Extended a, Extended b) {
  if (b == 0) {
    throw FloatFailure(a == 0 || std::isnan(a) ? FloatFailure::Kind::Invalid
                                               : FloatFailure::Kind::DivideByZero);
  }
  return CheckExtended(a / b);
}

}  // namespace rcf
