// The software extended format checked against the x86 hardware: one operation on the same
// operands in both, and whether they agree to the bit. Shared by the differential test and the
// fuzz target; only where long double is the 80-bit format itself.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "runtime/SoftExtended.h"

#if LDBL_MANT_DIG == 64
#define RCF_HARDWARE_ORACLE 1

namespace rcf::oracle {

enum class Op : std::uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  Sqrt,
  Negate,
  Trunc,
  NearbyInt,
  ToDouble,
  FromDouble,  // the operand's significand field read as the bits of a double
  FromInt64,   // ... as a 64-bit integer
  ToInt64,
  ToUint64,
  Less,
  Equal,
  LessEqual,
  ILogB,
  Log,
  Log2,
  Sin,
  Cos,
  Tan,
  Atan2,
  Count
};

inline const char* Name(Op op) {
  static const char* const names[] = {
      "add",       "sub",       "mul",       "div",         "sqrt",       "negate",
      "trunc",     "nearbyint", "to double", "from double", "from int64", "to int64",
      "to uint64", "less",      "equal",     "less-equal",  "ilogb",      "log",
      "log2",      "sin",       "cos",       "tan",         "atan2"};
  static_assert(sizeof names / sizeof names[0] == static_cast<int>(Op::Count));
  return names[static_cast<int>(op)];
}

// The fields of an 80-bit value.
struct Operand {
  std::uint16_t signExponent;
  std::uint64_t significand;
};

// Makes the leading bit agree with the exponent, as every value an operation produces does:
// set for normal values, infinities and NaNs, clear for zeros and denormals.
inline Operand Canonical(Operand x) {
  const int e = x.signExponent & 0x7FFF;
  if (e == 0) {
    x.significand &= ~(std::uint64_t{1} << 63);
  } else {
    x.significand |= std::uint64_t{1} << 63;
  }
  return x;
}

inline long double Hardware(Operand x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.signExponent, 2);
  return v;
}
inline Operand Fields(long double v) {
  Operand x{};
  std::memcpy(&x.significand, &v, 8);
  std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return x;
}
inline Operand Fields(SoftExtended v) { return {v.SignExponent(), v.Significand()}; }
inline SoftExtended Soft(Operand x) {
  return SoftExtended::FromBits(x.signExponent, x.significand);
}

inline std::string Hex(Operand x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04X:%016llX", x.signExponent,
                static_cast<unsigned long long>(x.significand));
  return buf;
}

// A NaN agrees with any NaN (its payload never reaches a result the program shows).
inline bool SameValue(Operand soft, Operand hard) {
  const auto isNaN = [](Operand x) {
    return (x.signExponent & 0x7FFF) == 0x7FFF && (x.significand << 1) != 0;
  };
  if (isNaN(soft) || isNaN(hard)) return isNaN(soft) && isNaN(hard);
  return soft.signExponent == hard.signExponent && soft.significand == hard.significand;
}
inline bool SameDouble(double soft, double hard) {
  if (soft != soft || hard != hard) return soft != soft && hard != hard;
  std::uint64_t s = 0, h = 0;
  std::memcpy(&s, &soft, 8);
  std::memcpy(&h, &hard, 8);
  return s == h;
}

// Empty when both give the same result, else what differs.
inline std::string Compare(Op op, Operand a, Operand b) {
  a = Canonical(a);
  b = Canonical(b);
  const SoftExtended sa = Soft(a), sb = Soft(b);
  const long double ha = Hardware(a), hb = Hardware(b);
  std::string what;
  const auto value = [&](SoftExtended s, long double h) {
    if (!SameValue(Fields(s), Fields(h)))
      what = "soft " + Hex(Fields(s)) + " hard " + Hex(Fields(h));
  };
  const auto number = [&](auto s, auto h) {
    if (s != h) what = "soft " + std::to_string(s) + " hard " + std::to_string(h);
  };
  double d = 0;
  std::memcpy(&d, &a.significand, 8);
  const bool finite = (a.signExponent & 0x7FFF) != 0x7FFF;
  // Integer conversions only inside the integer's range, as in C++.
  const long double t = finite ? __builtin_truncl(ha) : 0;
  switch (op) {
    case Op::Add:
      value(sa + sb, ha + hb);
      break;
    case Op::Sub:
      value(sa - sb, ha - hb);
      break;
    case Op::Mul:
      value(sa * sb, ha * hb);
      break;
    case Op::Div:
      value(sa / sb, ha / hb);
      break;
    case Op::Sqrt:
      value(Sqrt(sa), __builtin_sqrtl(ha));
      break;
    case Op::Negate:
      value(-sa, -ha);
      break;
    case Op::Trunc:
      value(Trunc(sa), __builtin_truncl(ha));
      break;
    case Op::NearbyInt:
      value(NearbyInt(sa), __builtin_nearbyintl(ha));
      break;
    case Op::ToDouble: {
      const double s = static_cast<double>(sa), h = static_cast<double>(ha);
      if (!SameDouble(s, h)) what = "soft " + std::to_string(s) + " hard " + std::to_string(h);
      break;
    }
    case Op::FromDouble:
      value(SoftExtended(d), static_cast<long double>(d));
      break;
    case Op::FromInt64: {
      const auto i = static_cast<std::int64_t>(a.significand);
      value(SoftExtended(i), static_cast<long double>(i));
      break;
    }
    case Op::ToInt64:
      if (finite && t >= -0x1p63L && t < 0x1p63L) {
        number(static_cast<std::int64_t>(sa), static_cast<std::int64_t>(ha));
      }
      break;
    case Op::ToUint64:
      if (finite && t >= 0 && t < 0x1p64L) {
        number(static_cast<std::uint64_t>(sa), static_cast<std::uint64_t>(ha));
      }
      break;
    case Op::Less:
      number(int{sa < sb}, int{ha < hb});
      break;
    case Op::Equal:
      number(int{sa == sb}, int{ha == hb});
      break;
    case Op::LessEqual:
      number(int{sa <= sb}, int{ha <= hb});
      break;
    case Op::ILogB:
      if (finite && ha != 0) number(ILogB(sa), __builtin_ilogbl(ha));
      break;
    case Op::Log:
      // Beyond the normal doubles the software type takes ln m + e ln 2, which may differ from
      // the hardware's logarithm in the last place, as the library's functions may.
      if (!finite || ha == 0 || (__builtin_ilogbl(ha) < 1024 && __builtin_ilogbl(ha) >= -1022)) {
        value(Log(sa), __builtin_logl(ha));
      }
      break;
    case Op::Log2:
      value(Log2(sa), __builtin_log2l(ha));
      break;
    case Op::Sin:
      value(Sin(sa), __builtin_sinl(ha));
      break;
    case Op::Cos:
      value(Cos(sa), __builtin_cosl(ha));
      break;
    case Op::Tan:
      value(Tan(sa), __builtin_tanl(ha));
      break;
    case Op::Atan2:
      value(Atan2(sa, sb), __builtin_atan2l(ha, hb));
      break;
    case Op::Count:
      break;
  }
  if (what.empty()) return what;
  return std::string(Name(op)) + "(" + Hex(a) + ", " + Hex(b) + "): " + what;
}

// An operand drawn mostly from the places where rounding goes wrong: the ends of the range,
// denormals, significands with long runs of equal bits (halfway cases after a shift), and the
// exponent of the other operand (cancellation); otherwise random bits.
inline Operand RandomOperand(std::mt19937_64& random, const Operand* other = nullptr) {
  const std::uint64_t r = random();
  const std::uint64_t bits = random();
  std::uint16_t sign = (r & 1) ? 0x8000 : 0;
  int exponent = 0;
  switch ((r >> 1) % 8) {
    case 0:
      exponent = static_cast<int>((r >> 8) % 8);
      break;  // denormals, tiny
    case 1:
      exponent = 0x7FFF - static_cast<int>((r >> 8) % 8);
      break;  // huge, inf, NaN
    case 2:
      exponent = 16383 + static_cast<int>((r >> 8) % 130) - 65;
      break;  // near 1
    case 3:
      if (other != nullptr) {
        exponent = (other->signExponent & 0x7FFF) + static_cast<int>((r >> 8) % 5) - 2;
        sign = static_cast<std::uint16_t>((other->signExponent & 0x8000) ^ ((r >> 20) & 1) << 15);
        break;
      }
      [[fallthrough]];
    default:
      exponent = static_cast<int>((r >> 8) % 0x8000);
      break;
  }
  exponent = exponent < 0 ? 0 : exponent > 0x7FFF ? 0x7FFF : exponent;
  std::uint64_t significand = bits;
  switch ((r >> 24) % 6) {
    case 0: {  // a run of ones or zeros below a random top
      const int keep = static_cast<int>((r >> 32) % 64);
      const std::uint64_t low =
          keep == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (64 - keep)) - 1;
      significand = (r >> 40) & 1 ? bits | low : bits & ~low;
      break;
    }
    case 1:  // few bits: exact products, exact halves
      significand = bits & (bits >> 7) & (bits >> 13) & (bits >> 29);
      break;
    case 2:
      if (other != nullptr) significand = other->significand ^ (bits & 0xFFF);
      break;
    default:
      break;
  }
  if (exponent == 0x7FFF && (r >> 44) % 2 == 0) significand = 0;  // an infinity
  return Canonical({static_cast<std::uint16_t>(sign | exponent), significand});
}

}  // namespace rcf::oracle
#endif
