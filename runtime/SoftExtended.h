// The 80-bit extended format in software: a sign, a 15-bit exponent and a 64-bit significand with
// its leading bit explicit, every operation rounded once to nearest, ties to even, with gradual
// underflow. It gives the bits the x86 hardware gives, on machines whose long double is another
// format (ARM64, WebAssembly); on x86-64 the hardware checks it.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

namespace rcf {

// std::bit_cast, which the C++ library of Debian's Emscripten lacks.
template <class To, class From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // Exact: every double and every 64-bit integer has an extended value.
  constexpr SoftExtended(double d) {  // NOLINT: converts implicitly, like the hardware type
    const auto bits = BitCast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFULL;
    if (exponent == 0x7FF) {
      // Infinities and NaNs keep their sign and payload; a NaN comes out quiet.
      *this = FromBits(static_cast<std::uint16_t>(negative << 15 | MaxExponent),
                       SignBitMask | fraction << 11 | (fraction != 0 ? QuietBit : 0));
    } else if (exponent == 0) {
      *this = fraction == 0 ? Zero(negative) : Round(negative, -1074, fraction, false);
    } else {
      *this = FromBits(static_cast<std::uint16_t>(negative << 15 | (exponent - 1023 + Bias)),
                       SignBitMask | fraction << 11);
    }
  }

  template <std::integral T>
  constexpr SoftExtended(T v) {  // NOLINT: converts implicitly, like the hardware type
    if (v == 0) return;
    if constexpr (std::signed_integral<T>) {
      const bool negative = v < 0;
      const auto wide = static_cast<std::int64_t>(v);
      const std::uint64_t magnitude =
          negative ? 0 - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
      *this = Round(negative, 0, magnitude, false);
    } else {
      *this = Round(false, 0, static_cast<std::uint64_t>(v), false);
    }
  }

  // The value with these fields, as the hardware stores it: sign and exponent in 16 bits, then
  // the significand with its leading bit.
  static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended r;
    r.se_ = signExponent;
    r.sig_ = significand;
    return r;
  }
  constexpr std::uint16_t SignExponent() const { return se_; }
  constexpr std::uint64_t Significand() const { return sig_; }

  // significand × 2^exponent, rounded once.
  static constexpr SoftExtended Scaled(bool negative, std::uint64_t significand, int exponent) {
    return significand == 0 ? Zero(negative) : Round(negative, exponent, significand, false);
  }

  // Rounds to the nearest double, ties to even, denormals included; beyond the double range an
  // infinity. A NaN keeps its sign and the top of its payload.
  explicit constexpr operator double() const {
    const std::uint64_t sign = static_cast<std::uint64_t>(Negative()) << 63;
    const int e = Exponent();
    if (e == MaxExponent) {
      if (IsNaNValue()) {
        return BitCast<double>(sign | 0x7FF8000000000000ULL | ((sig_ << 1) >> 12));
      }
      return BitCast<double>(sign | 0x7FF0000000000000ULL);
    }
    if (sig_ == 0) return BitCast<double>(sign);
    // The leading bit of the significand sits at 2^(e - Bias) for a normal value.
    const int lead = (e == 0 ? 1 : e) - Bias - std::countl_zero(sig_);
    int biased = lead + 1023;
    int shift = 63 - std::countl_zero(sig_) - 52;  // bits of the significand below 53
    if (biased <= 0) {
      shift += 1 - biased;
      biased = 0;
    }
    Wide kept = RoundRight(sig_, shift, false);
    if (biased == 0) {
      // A denormal that rounds up to the smallest normal gets its exponent from the carry.
      if (kept >> 52) biased = 1;
    } else if (kept >> 53) {
      kept >>= 1;
      ++biased;
    }
    if (biased >= 0x7FF) return BitCast<double>(sign | 0x7FF0000000000000ULL);
    const auto fraction = static_cast<std::uint64_t>(kept) & 0xFFFFFFFFFFFFFULL;
    return BitCast<double>(sign | static_cast<std::uint64_t>(biased) << 52 | fraction);
  }

  // Truncates toward zero; like a C++ conversion, only values in T's range are meaningful.
  template <std::integral T>
  explicit constexpr operator T() const {
    const int e = Exponent();
    if (e == MaxExponent || sig_ == 0) return 0;
    const int scale = (e == 0 ? 1 : e) - Bias - 63;  // the value is sig_ × 2^scale
    std::uint64_t magnitude = 0;
    if (scale <= -64) {
      magnitude = 0;
    } else if (scale < 0) {
      magnitude = sig_ >> -scale;
    } else if (scale < 64) {
      magnitude = sig_ << scale;
    }
    if constexpr (std::signed_integral<T>) {
      const std::uint64_t bits = Negative() ? 0 - magnitude : magnitude;
      return static_cast<T>(static_cast<std::int64_t>(bits));
    } else {
      return static_cast<T>(Negative() ? 0 - magnitude : magnitude);
    }
  }

  constexpr bool Negative() const { return (se_ >> 15) != 0; }
  constexpr bool IsNaNValue() const {
    return Exponent() == MaxExponent && (sig_ & ~SignBitMask) != 0;
  }
  constexpr bool IsInfValue() const {
    return Exponent() == MaxExponent && (sig_ & ~SignBitMask) == 0;
  }

  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.se_ ^= 0x8000;
    return a;
  }
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return AddMagnitudes(a, b, b.Negative());
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return AddMagnitudes(a, b, !b.Negative());
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaNValue() || b.IsNaNValue()) return PropagateNaN(a, b);
    if (a.IsInfValue() || b.IsInfValue()) {
      if (a.IsZeroValue() || b.IsZeroValue()) return DefaultNaN();
      return Infinity(negative);
    }
    if (a.IsZeroValue() || b.IsZeroValue()) return Zero(negative);
    return Round(negative, a.Scale() + b.Scale(), Wide{a.sig_} * b.sig_, false);
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (a.IsNaNValue() || b.IsNaNValue()) return PropagateNaN(a, b);
    if (a.IsInfValue()) return b.IsInfValue() ? DefaultNaN() : Infinity(negative);
    if (b.IsInfValue()) return Zero(negative);
    if (b.IsZeroValue()) return a.IsZeroValue() ? DefaultNaN() : Infinity(negative);
    if (a.IsZeroValue()) return Zero(negative);
    // Leading bits at 2^63, then a 64-bit quotient and two more bits; the rest only as sticky.
    int scaleA = a.Scale(), scaleB = b.Scale();
    std::uint64_t sa = a.sig_, sb = b.sig_;
    const int za = std::countl_zero(sa), zb = std::countl_zero(sb);
    sa <<= za;
    sb <<= zb;
    scaleA -= za;
    scaleB -= zb;
    const Wide numerator = Wide{sa} << 64;
    const Wide q1 = numerator / sb;
    const Wide r1 = numerator % sb;
    const Wide q2 = (r1 << 2) / sb;
    const bool sticky = (r1 << 2) % sb != 0;
    return Round(negative, scaleA - scaleB - 64 - 2, q1 << 2 | q2, sticky);
  }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // Comparisons as IEEE orders them: a NaN is unordered (only != holds), -0 equals +0.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaNValue() || b.IsNaNValue()) return false;
    if (a.IsZeroValue() && b.IsZeroValue()) return true;
    return a.se_ == b.se_ && a.sig_ == b.sig_;
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.IsNaNValue() || b.IsNaNValue()) return false;
    if (a.IsZeroValue() && b.IsZeroValue()) return false;
    if (a.Negative() != b.Negative()) return a.Negative();
    const bool less = a.MagnitudeKey() < b.MagnitudeKey();
    const bool greater = b.MagnitudeKey() < a.MagnitudeKey();
    return a.Negative() ? greater : less;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

  // The exact operations of the library: classification, |x|, rounding to an integer, the binary
  // exponent, the square root.
  friend constexpr bool IsNan(SoftExtended x) { return x.IsNaNValue(); }
  friend constexpr bool IsInf(SoftExtended x) { return x.IsInfValue(); }
  friend constexpr bool IsFinite(SoftExtended x) { return x.Exponent() != MaxExponent; }
  friend constexpr bool SignBit(SoftExtended x) { return x.Negative(); }
  friend constexpr SoftExtended Abs(SoftExtended x) {
    x.se_ &= 0x7FFF;
    return x;
  }
  friend constexpr SoftExtended Trunc(SoftExtended x) { return x.ToInteger(false); }
  // To the nearest integer, ties to even.
  friend constexpr SoftExtended NearbyInt(SoftExtended x) { return x.ToInteger(true); }
  // The exponent of the leading bit; only finite non-zero values are meaningful.
  friend constexpr int ILogB(SoftExtended x) {
    const int e = x.Exponent();
    return (e == 0 ? 1 : e) - Bias - std::countl_zero(x.sig_);
  }
  // Correctly rounded, as the hardware's square root is.
  friend SoftExtended Sqrt(SoftExtended x);

  // Conversions to and from the machine's long double (exact one way when it has 64 or more
  // significand bits, rounded once the other way): the library's functions run in it.
  long double ToLongDouble() const;
  static SoftExtended FromLongDouble(long double x);

 private:
  // The significand arithmetic needs twice 64 bits (a GNU extension, which -Wpedantic names).
  __extension__ typedef unsigned __int128 Wide;

  static constexpr int Bias = 16383;
  static constexpr int MaxExponent = 0x7FFF;
  static constexpr std::uint64_t SignBitMask = std::uint64_t{1} << 63;  // the leading bit
  static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

  constexpr int Exponent() const { return se_ & 0x7FFF; }
  constexpr bool IsZeroValue() const { return Exponent() == 0 && sig_ == 0; }
  // The value is sig_ × 2^Scale(); denormals share the smallest normal exponent.
  constexpr int Scale() const { return (Exponent() == 0 ? 1 : Exponent()) - Bias - 63; }
  // Orders finite magnitudes and infinity: the exponent field, then the significand.
  constexpr Wide MagnitudeKey() const {
    return Wide{static_cast<std::uint16_t>(Exponent())} << 64 | sig_;
  }

  static constexpr SoftExtended Zero(bool negative) {
    return FromBits(static_cast<std::uint16_t>(negative << 15), 0);
  }
  static constexpr SoftExtended Infinity(bool negative) {
    return FromBits(static_cast<std::uint16_t>(negative << 15 | MaxExponent), SignBitMask);
  }
  // The hardware's answer to an invalid operation: the negative quiet NaN with no payload.
  static constexpr SoftExtended DefaultNaN() { return FromBits(0xFFFF, SignBitMask | QuietBit); }
  // Of two NaNs the one with the larger significand, made quiet.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
    SoftExtended r = a;
    if (!a.IsNaNValue() || (b.IsNaNValue() && (b.sig_ | QuietBit) > (a.sig_ | QuietBit))) r = b;
    r.sig_ |= QuietBit;
    return r;
  }

  // v >> shift, rounded to nearest, ties to even; sticky says that nonzero bits lie below v.
  static constexpr Wide RoundRight(Wide v, int shift, bool sticky) {
    if (shift <= 0) return v << -shift;  // exact: sticky bits lie below half a unit
    if (shift > 128) return 0;           // less than half of the smallest unit
    const Wide kept = shift == 128 ? 0 : v >> shift;
    const Wide rest = shift == 128 ? v : v & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    return kept + (up ? 1 : 0);
  }

  // The value v × 2^scale (v > 0, plus sticky bits below it) rounded to the format: 64 bits for
  // a normal value, fewer for a denormal, an infinity beyond the largest finite value.
  static constexpr SoftExtended Round(bool negative, int scale, Wide v, bool sticky) {
    const int top = 127 - (v >> 64 != 0 ? std::countl_zero(static_cast<std::uint64_t>(v >> 64))
                                        : 64 + std::countl_zero(static_cast<std::uint64_t>(v)));
    int biased = scale + top + Bias;
    int shift = top - 63;
    if (biased <= 0) {
      shift += 1 - biased;
      biased = 0;
    }
    Wide kept = RoundRight(v, shift, sticky);
    if (biased == 0) {
      if (kept >> 63) biased = 1;  // rounded up to the smallest normal value
    } else if (kept >> 64) {
      kept >>= 1;
      ++biased;
    }
    if (biased >= MaxExponent) return Infinity(negative);
    if (kept == 0) return Zero(negative);
    return FromBits(static_cast<std::uint16_t>(negative << 15 | biased),
                    static_cast<std::uint64_t>(kept));
  }

  // a + b with the sign of b given apart, so that a - b is a + b with that sign flipped.
  static constexpr SoftExtended AddMagnitudes(SoftExtended a, SoftExtended b, bool bNegative) {
    if (a.IsNaNValue() || b.IsNaNValue()) return PropagateNaN(a, b);
    const bool aNegative = a.Negative();
    if (a.IsInfValue()) {
      return b.IsInfValue() && aNegative != bNegative ? DefaultNaN() : a;
    }
    if (b.IsInfValue()) return Infinity(bNegative);
    if (b.IsZeroValue()) {
      // -0 + -0 is -0; any other sum of zeros is +0.
      if (a.IsZeroValue()) return Zero(aNegative && bNegative);
      return a;
    }
    if (a.IsZeroValue()) {
      SoftExtended r = b;
      r.se_ = static_cast<std::uint16_t>((r.se_ & 0x7FFF) | bNegative << 15);
      return r;
    }
    // Order by magnitude, so that a difference is never negative.
    bool bigNegative = aNegative, smallNegative = bNegative;
    SoftExtended big = a, small = b;
    if (a.MagnitudeKey() < b.MagnitudeKey()) {
      big = b;
      small = a;
      bigNegative = bNegative;
      smallNegative = aNegative;
    }
    // 62 bits below the 64: a difference loses at most one leading bit unless the operands are
    // within one binade of each other, when nothing is shifted out; so a sticky bit folded into
    // the lowest place rounds as the bits it stands for.
    const int distance = big.Scale() - small.Scale();
    const Wide wideBig = Wide{big.sig_} << 62;
    Wide wideSmall = Wide{small.sig_} << 62;
    if (distance >= 127) {
      wideSmall = 1;
    } else if (distance > 0) {
      const bool lost = (wideSmall & ((Wide{1} << distance) - 1)) != 0;
      wideSmall = wideSmall >> distance | (lost ? 1 : 0);
    }
    const int scale = big.Scale() - 62;
    if (bigNegative == smallNegative) return Round(bigNegative, scale, wideBig + wideSmall, false);
    const Wide difference = wideBig - wideSmall;
    if (difference == 0) return Zero(false);
    return Round(bigNegative, scale, difference, false);
  }

  // Rounds to an integer: toward zero, or to nearest with ties to even.
  constexpr SoftExtended ToInteger(bool nearest) const {
    if (Exponent() == MaxExponent) return IsNaNValue() ? PropagateNaN(*this, *this) : *this;
    if (IsZeroValue()) return *this;
    const int scale = Scale();
    if (scale >= 0) return *this;
    const Wide kept =
        nearest ? RoundRight(sig_, -scale, false) : (-scale >= 64 ? 0 : Wide{sig_ >> -scale});
    return kept == 0 ? Zero(Negative()) : Round(Negative(), 0, kept, false);
  }

  std::uint64_t sig_ = 0;
  std::uint16_t se_ = 0;
};

// The library's functions, computed by the machine's own long double and rounded to the format
// once: their last place may differ between machines, as the library's functions do.
SoftExtended Log(SoftExtended x);
SoftExtended Log2(SoftExtended x);
SoftExtended Sin(SoftExtended x);
SoftExtended Cos(SoftExtended x);
SoftExtended Tan(SoftExtended x);
SoftExtended Atan2(SoftExtended y, SoftExtended x);

}  // namespace rcf
