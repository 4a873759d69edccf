// The parts of the software extended format that need no constant evaluation: the square root,
// and the library's functions through the machine's long double.
#include "runtime/SoftExtended.h"

#include <cmath>

namespace rcf {

SoftExtended Sqrt(SoftExtended x) {
  using Wide = SoftExtended::Wide;
  if (x.IsNaNValue()) return SoftExtended::PropagateNaN(x, x);
  if (x.IsZeroValue()) return x;
  if (x.Negative()) return SoftExtended::DefaultNaN();
  if (x.IsInfValue()) return x;
  // x = m × 2^scale with the leading bit of m at 2^127 or 2^126 and scale even: the root of m is
  // a 64-bit integer r and a remainder. m is an integer and (r + 1/2)^2 is not, so m never lies
  // halfway between two roots, and r + 1 is the nearer one exactly when m - r^2 exceeds r.
  const int z = std::countl_zero(x.sig_);
  int scale = x.Scale() - z - 64;
  Wide m = Wide{x.sig_ << z} << 64;
  if (scale % 2 != 0) {
    m >>= 1;
    ++scale;
  }
  // The double root of the top half is good to about 2^12 units; one Newton step in integers
  // brings it within one unit, from above.
  constexpr Wide MaxRoot = ~std::uint64_t{0};
  Wide r = static_cast<Wide>(std::sqrt(static_cast<double>(static_cast<std::uint64_t>(m >> 64))) *
                             4294967296.0);
  if (r > MaxRoot) r = MaxRoot;
  r = (r + m / r) / 2;
  if (r > MaxRoot) r = MaxRoot;
  while (r * r > m) --r;
  while (r != MaxRoot && (r + 1) * (r + 1) <= m) ++r;
  const Wide rest = m - r * r;
  return SoftExtended::Round(false, scale / 2, r + (rest > r ? 1 : 0), false);
}

long double SoftExtended::ToLongDouble() const {
  if (IsNaNValue()) return Negative() ? -NAN : NAN;
  if (IsInfValue()) return Negative() ? -INFINITY : INFINITY;
  const long double magnitude = std::ldexp(static_cast<long double>(sig_), Scale());
  return Negative() ? -magnitude : magnitude;
}

SoftExtended SoftExtended::FromLongDouble(long double x) {
  if (std::isnan(x)) return DefaultNaN();
  if (std::isinf(x)) return Infinity(x < 0);
  if (x == 0) return Zero(std::signbit(x));
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
  // The top 64 bits, two more, and whatever is left as sticky: exact in any long double format.
  const long double top = std::ldexp(fraction, 66);
  const long double whole = std::trunc(top);
  const auto bits = static_cast<Wide>(static_cast<std::uint64_t>(std::ldexp(whole, -2))) << 2 |
                    static_cast<Wide>(static_cast<unsigned>(whole - 4 * std::trunc(whole / 4)));
  return Round(x < 0, exponent - 66, bits, top != whole);
}

namespace {

SoftExtended Through(long double (*f)(long double), SoftExtended x) {
  return SoftExtended::FromLongDouble(f(x.ToLongDouble()));
}

}  // namespace

SoftExtended Log(SoftExtended x) {
  // Beyond the normal doubles, the logarithm of x = m × 2^e is taken as ln m + e ln 2, m in
  // [1, 2): Emscripten's long double functions work in doubles and would overflow there.
  if (IsFinite(x) && x > 0) {
    const int e = ILogB(x);
    if (e >= 1024 || e < -1022) {
      constexpr long double Ln2 = 0.693147180559945309417232121458176568L;
      // Exact, in two steps: 2^-e alone may lie beyond the format for a denormal x.
      const SoftExtended m =
          x * SoftExtended::Scaled(false, 1, -e / 2) * SoftExtended::Scaled(false, 1, -e + e / 2);
      return SoftExtended::FromLongDouble(std::log(m.ToLongDouble()) + e * Ln2);
    }
  }
  return Through([](long double v) { return std::log(v); }, x);
}
SoftExtended Log2(SoftExtended x) {
  return Through([](long double v) { return std::log2(v); }, x);
}
SoftExtended Sin(SoftExtended x) {
  return Through([](long double v) { return std::sin(v); }, x);
}
SoftExtended Cos(SoftExtended x) {
  return Through([](long double v) { return std::cos(v); }, x);
}
SoftExtended Tan(SoftExtended x) {
  return Through([](long double v) { return std::tan(v); }, x);
}
SoftExtended Atan2(SoftExtended y, SoftExtended x) {
  return SoftExtended::FromLongDouble(std::atan2(y.ToLongDouble(), x.ToLongDouble()));
}

}  // namespace rcf
