// Extended-precision arithmetic as the program's floating-point environment does it: every step
// in the 80-bit format (64-bit significand), rounded to double where a value is stored, and an
// overflow, a division by zero or an invalid operation raised as a failure instead of producing
// an infinity or a NaN. Checked explicitly; hardware traps are never relied on.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "runtime/SoftExtended.h"

// The x86 long double is the format itself and the faster choice; elsewhere (or when the build
// asks for it, to check one against the other) the software type takes its place.
#if defined(RCF_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
#define RCF_EXTENDED_IN_SOFTWARE 1
#endif

namespace rcf {

static_assert(std::numeric_limits<double>::is_iec559);

#ifdef RCF_EXTENDED_IN_SOFTWARE
using Extended = SoftExtended;

// significand × 2^exponent, exact for every value of the format.
constexpr Extended MakeExtended(std::uint64_t significand, int exponent) {
  return SoftExtended::Scaled(false, significand, exponent);
}
#else
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64);

constexpr Extended MakeExtended(std::uint64_t significand, int exponent) {
  // Steps of at most 2^60: each is exact while the value stays in the format, and it does,
  // moving monotonically toward a value of the format.
  Extended v = static_cast<Extended>(significand);
  for (; exponent > 0; exponent -= exponent > 60 ? 60 : exponent) {
    v *= static_cast<Extended>(std::uint64_t{1} << (exponent > 60 ? 60 : exponent));
  }
  for (; exponent<0; exponent += -exponent> 60 ? 60 : -exponent) {
    v /= static_cast<Extended>(std::uint64_t{1} << (-exponent > 60 ? 60 : -exponent));
  }
  return v;
}

// The same names as the software type's, so that the code reads the same with either.
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Trunc(Extended x) { return std::trunc(x); }
inline Extended NearbyInt(Extended x) { return std::nearbyint(x); }
inline int ILogB(Extended x) { return std::ilogb(x); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Log(Extended x) { return std::log(x); }
inline Extended Log2(Extended x) { return std::log2(x); }
inline Extended Sin(Extended x) { return std::sin(x); }
inline Extended Cos(Extended x) { return std::cos(x); }
inline Extended Tan(Extended x) { return std::tan(x); }
inline Extended Atan2(Extended y, Extended x) { return std::atan2(y, x); }
#endif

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
  if (IsNan(v)) throw FloatFailure(FloatFailure::Kind::Invalid);
  if (IsInf(v)) throw FloatFailure(FloatFailure::Kind::Overflow);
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
    throw FloatFailure(a == 0 || IsNan(a) ? FloatFailure::Kind::Invalid
                                          : FloatFailure::Kind::DivideByZero);
  }
  return CheckExtended(a / b);
}

// x^n by square-and-multiply, every product rounded to extended precision by multiply(a, b). x is
// squared only while a higher bit of n remains, so a square beyond the extended range means a
// result beyond it. With CheckedMul the first such product fails; with a plain product the
// infinity reaches the result. The number text conversions (IntegerPower) use the first, the
// formula language's power the second.
template <class Multiply>
Extended PowerBySquaring(Extended x, std::uint64_t n, Multiply multiply) {
  Extended result = 1;
  if (n == 0) return result;
  for (;;) {
    const bool bit = (n & 1) != 0;
    n >>= 1;
    if (bit) result = multiply(result, x);
    if (n == 0) break;
    x = multiply(x, x);
  }
  return result;
}

}  // namespace rcf
