// Number <-> text conversions. Every arithmetic step is an extended-precision operation and every
// rounding to a double is explicit, so a text and its number always correspond bit for bit on
// machines with the 80-bit format; no library formatter or parser is involved.
#include "runtime/NumberText.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace rcf {
namespace {

// The extended number nearest to one tenth; 0.1L rounds to the same bits, but spelling out the
// significand keeps the value independent of how the compiler reads decimal literals.
constexpr Extended Tenth = MakeExtended(0xCCCCCCCCCCCCCCCD, -67);

constexpr int MaxWidth = 255;
constexpr int MaxDecimals = 216;

// Digit count of the fixed-point digit string before any padding zeros: one carry position and
// 18 digits of a 64-bit integer.
constexpr int ZDigits = 19;

// Below this, r × 10 + digit stays under 2^53: every step of the whole-part reading is exact in
// doubles and in extended alike, so plain arithmetic gives the same r, only faster.
constexpr std::uint64_t ExactWholeLimit = std::uint64_t{1} << 49;

// The scales of the fraction digits: s_0 = 1, s_j = t × s_(j-1) rounded as a double. The
// sequence does not depend on the text, so it is made once; it reaches zero after about 325 steps
// (the smallest denormal is about 5 × 10^-324) and stays there, so the table ends in zeros and a
// digit position past its end reads the last entry, which is zero like the rule's scale there.
constexpr int ScaleCount = 400;

// A scale, and the same value split into its top 49 significant bits and the rest.
struct FractionScale {
  double value;
  double hi;
  double lo;
};

const FractionScale* FractionScales() {
  struct Scales {
    FractionScale s[ScaleCount];
  };
  static const Scales scales = [] {
    Scales t{};
    double s = 1;
    for (int j = 0; s != 0 && j < ScaleCount; ++j) {
      const double hi = BitCast<double>(BitCast<std::uint64_t>(s) & ~0xFULL);
      t.s[j] = {s, hi, s - hi};
      s = StoreDouble(Tenth * s);
    }
    return t;
  }();
  return scales.s;
}

// Powers of ten up to 10^27 = 2^27 × 5^27 with 5^27 < 2^63: each fits the 64-bit significand.
constexpr int ExactPowers = 28;
constexpr auto PowersOfTen = [] {
  std::array<Extended, ExactPowers> p{};
  Extended v = 1;
  for (Extended& e : p) {
    e = v;
    v *= 10;
  }
  return p;
}();

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// x rounded to an integer, ties to even, for 0 <= x < 2^63. Adding 2^63 leaves no fraction bits in
// the 64-bit significand, so the addition rounds exactly that way under the default rounding mode;
// much cheaper than nearbyint, which saves and restores the whole floating-point environment.
Extended RoundToInteger(Extended x) {
  constexpr Extended Shift = 0x1p63;
  return (x + Shift) - Shift;
}

// Writes the `count` low decimal digits of v, leading zeros included, ending just before `end`.
void PutDigits(char* end, std::uint64_t v, int count) {
  for (int i = 0; i < count; ++i) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

// Blanks in front of `body` up to `width` characters; a longer body is returned whole.
std::string PadLeft(std::string_view body, int width) {
  const std::size_t blanks =
      width > static_cast<int>(body.size()) ? static_cast<std::size_t>(width) - body.size() : 0;
  std::string out;
  out.reserve(blanks + body.size());
  out.append(blanks, ' ');
  out.append(body);
  return out;
}

// Z: m × 10^17 rounded to an integer (ties to even), as a carry digit and 18 digits.
// Only m < 16 reaches here, so the integer stays below 1.6 × 10^18.
void MakeDigitString(Extended m, char* z) {
  constexpr std::uint64_t E18 = 1000000000000000000ULL;
  auto g = static_cast<std::uint64_t>(RoundToInteger(m * 1e17));
  if (g >= E18) {
    z[0] = '1';
    g -= E18;
  } else {
    z[0] = '0';
  }
  PutDigits(z + ZDigits, g, ZDigits - 1);
}

// Keeps c digits after Z's first character, rounding half away from zero on the digit that
// follows them. Beyond Z's 18 digits only zeros can be kept, so Z grows to c + 1 characters.
void RoundDigitString(char* z, int c) {
  if (c >= ZDigits - 1) {
    std::memset(z + ZDigits, '0', static_cast<std::size_t>(c - (ZDigits - 1)));
    return;
  }
  // Index c + 1 is position c + 2 counted from one: the first dropped digit.
  if (z[c + 1] >= '5') {
    int i = c;
    while (i > 0 && z[i] == '9') z[i--] = '0';
    ++z[i];
  }
}

// " d.dddE+xxxx" with p significant digits, for values too large for the fixed form.
std::string ScientificText(bool negative, char* z, int k, int width) {
  const int p = std::clamp(width - 8, 2, 18);
  RoundDigitString(z, p);
  int first = 1;
  if (z[0] == '1') {
    ++k;
    first = 0;
  }
  char buf[MaxWidth + 1];
  char* out = buf;
  const int blanks = width - p - 8;
  if (blanks > 0) {
    std::memset(out, ' ', static_cast<std::size_t>(blanks));
    out += blanks;
  }
  *out++ = negative ? '-' : ' ';
  *out++ = z[first];
  *out++ = '.';
  std::memcpy(out, z + first + 1, static_cast<std::size_t>(p - 1));
  out += p - 1;
  *out++ = 'E';
  *out++ = k < 0 ? '-' : '+';
  PutDigits(out + 4, static_cast<std::uint64_t>(k < 0 ? -k : k), 4);
  out += 4;
  return std::string(buf, static_cast<std::size_t>(out - buf));
}

}  // namespace

std::string IntToText(std::int32_t value) {
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = end;
  // The magnitude as unsigned, so that -2^31 needs no special case.
  std::uint32_t v =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) *--p = '-';
  return std::string(p, end);
}

std::int32_t TextToInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  std::uint32_t v = 0;  // unsigned: wraps modulo 2^32 by definition
  for (; i < text.size() && IsDigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) v = 0u - v;
  return static_cast<std::int32_t>(v);
}

std::int32_t HexToInt(std::string_view text) {
  std::size_t i = !text.empty() && text[0] == '$' ? 1 : 0;
  std::uint32_t v = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexValue(static_cast<unsigned char>(text[i]));
    if (digit < 0) break;
    v = v * 16 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(v);
}

Extended IntegerPower(Extended x, std::int32_t k) {
  if (k == 0) return 1;
  std::uint32_t n = k < 0 ? 0u - static_cast<std::uint32_t>(k) : static_cast<std::uint32_t>(k);
  if (x == 10 && n < ExactPowers) {
    // Squaring and multiplying tens only ever forms powers of ten up to 10^n, all exact in the
    // 64-bit significand: no product rounds, so the loop's result is 10^n exactly.
    return k < 0 ? 1 / PowersOfTen[n] : PowersOfTen[n];
  }
  Extended result = PowerBySquaring(x, n, [](Extended a, Extended b) { return CheckedMul(a, b); });
  // The reciprocal comes last: 10^-k is 1 / 10^k, not a product of rounded tenths.
  if (k < 0) result = CheckedDiv(1, result);
  return result;
}

namespace {

// r := 10^k × r with k read from the characters after the exponent mark, rounded as a double.
double ScaleByExponent(double r, std::string_view after) {
  return StoreDouble(CheckedMul(IntegerPower(10, TextToInt(after)), r));
}

// The fraction step: r + d × s in extended precision, rounded as a double. r is a finite double
// and d × s < 1, so the sum cannot leave the double range: the plain rounding is the checked one.
// d × s has at most 57 significant bits, so the extended product is exact.
//
// Shortcut in doubles, where it provably gives the same double. s = hi + lo with hi the top 49
// significant bits, so p = d × s = d × hi + d × lo exactly, both products exact doubles (d < 16).
// y := r + d × hi rounded once, and TwoSum gives e with r + d × hi = y + e exactly, so
// r + p = y + e + d × lo. Around y = f × P (P a power of two, 1 <= f < 2) the midpoints between
// doubles lie P × 2^-53 away (P × 2^-54 below y = P). If |e + d × lo| stays P × 2^-60 short of
// that, then r + p, and its extended rounding RN64(r + p) (less than P × 2^-63 away, as
// r + p < 2P), both lie strictly between y's midpoints, so the step rounds them to y. The sum
// e + d × lo rounds by at most 2^-52 of itself, far inside that margin. s >= 2^-900 keeps every
// value and bound normal, so the scalings by powers of two are exact. For r = 0 the sum is p
// itself, exact in extended, and the step gives d × s rounded once. Otherwise the extended step.
static_assert(FLT_EVAL_METHOD == 0, "the shortcut needs double arithmetic done in doubles");
inline double AddFractionDigit(double r, unsigned d, const FractionScale& s) {
  if (s.value >= 0x1p-900) {
    const double dd = static_cast<double>(d);
    if (r == 0) return dd * s.value;
    const double a = dd * s.hi;
    const double y = r + a;
    const double aPart = y - r;
    const double rPart = y - aPart;
    const double e = (r - rPart) + (a - aPart);
    const double rest = e + dd * s.lo;
    const auto bits = BitCast<std::uint64_t>(y);
    const double power = BitCast<double>(bits & 0x7FF0000000000000ULL);
    const double margin = power * ((bits & 0x000FFFFFFFFFFFFFULL) == 0 ? 31 : 127) * 0x1p-60;
    if (std::fabs(rest) <= margin) return y;
  }
  return static_cast<double>(static_cast<Extended>(r) + static_cast<Extended>(d) * s.value);
}

}  // namespace

double TextToReal(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Whole part: below 2^49 before a step, r × 10 + digit is an integer below 2^53, so every step
  // is exact in extended and in doubles, and the same integer counted in 64 bits converts to the
  // same double exactly. The loop after it takes over from a point, an exponent or a larger r.
  std::uint64_t whole = 0;
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const unsigned d = c - '0';
    if (d <= 9) {
      if (whole >= ExactWholeLimit) break;
      whole = whole * 10 + d;
    } else if (c == '.' || (c | 0x20) == 'e') {
      break;
    }
  }
  double r = static_cast<double>(whole);
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const unsigned d = c - '0';
    if (d <= 9) {
      if (r < static_cast<double>(ExactWholeLimit)) {
        r = r * 10 + d;  // exact, so equal to the extended steps below
      } else {
        r = StoreDouble((static_cast<Extended>(r) * 10 + c) - 48);
      }
    } else if (c == '.') {
      break;
    } else if ((c | 0x20) == 'e') {  // only "E" and "e" map to "e"
      r = ScaleByExponent(r, std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)));
      return negative ? -r : r;
    }
    // Every other byte has no meaning here and is passed over.
  }
  if (p != end) {
    // Fraction part.
    const FractionScale* const scales = FractionScales();
    int j = 0;
    for (++p; p != end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      const unsigned d = c - '0';
      if (d <= 9) {
        if (j < ScaleCount - 1) ++j;
        // A zero digit adds exactly nothing.
        if (d != 0) r = AddFractionDigit(r, d, scales[j]);
      } else if (c == '.') {
        break;
      } else if ((c | 0x20) == 'e') {
        r = ScaleByExponent(r, std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)));
        return negative ? -r : r;
      }
    }
  }
  return negative ? -r : r;
}

std::string RealToText(double value) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  if (value == 0) return "0";

  const bool negative = value < 0;
  Extended x = negative ? -static_cast<Extended>(value) : static_cast<Extended>(value);

  // Bring x to about 13 integer digits; n is then the decimal exponent of 0.D.
  int n = 15;
  if (x < 5e12) {
    do {
      x *= 10;
      --n;
    } while (x < 5e12);
  } else {
    while (x >= 1e13) {
      x /= 10;
      ++n;
    }
  }
  Extended b = RoundToInteger(x);
  while (b < 1e14) {
    x *= 10;
    --n;
    b = RoundToInteger(x);
  }
  char d[15];
  PutDigits(d + 15, static_cast<std::uint64_t>(b), 15);

  // Longest texts: DBL_MAX (309 digits) and the smallest denormal ("0." + 323 zeros + 15 digits).
  char buf[400];
  char* out = buf;
  if (negative) *out++ = '-';
  if (n >= 15) {
    std::memcpy(out, d, 15);
    out += 15;
    std::memset(out, '0', static_cast<std::size_t>(n - 15));
    out += n - 15;
    return std::string(buf, static_cast<std::size_t>(out - buf));
  }
  if (n > 0) {
    std::memcpy(out, d, static_cast<std::size_t>(n));
    out += n;
    *out++ = '.';
    std::memcpy(out, d + n, static_cast<std::size_t>(15 - n));
    out += 15 - n;
  } else {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-n));
    out += -n;
    std::memcpy(out, d, 15);
    out += 15;
  }
  // A point is always present here, so trimming stops at it at the latest.
  while (out[-1] == '0') --out;
  if (out[-1] == '.') --out;
  return std::string(buf, static_cast<std::size_t>(out - buf));
}

std::string RealToFixed(double x, std::int32_t width, std::int32_t decimals) {
  const int w = std::clamp<std::int32_t>(width, 0, MaxWidth);
  const int d = std::clamp<std::int32_t>(decimals, 0, MaxDecimals);

  if (std::isnan(x)) return PadLeft("Nan", w);
  if (std::isinf(x)) return PadLeft(x > 0 ? "+Inf" : "-Inf", w);

  const bool negative = std::signbit(x);
  Extended m = Abs(static_cast<Extended>(x));

  // Divide by powers of ten estimated from the binary exponent (19728 / 65536 is just under
  // log10 2) until m is below 16; k counts the decimal exponent taken out.
  int k = 0;
  if (m >= 10) {
    for (;;) {
      const int e2 = ILogB(m);
      const int q = (e2 * 19728) >> 16;  // floor, also for a negative product
      if (q == 0) break;
      k += q;
      m = CheckedDiv(m, IntegerPower(10, q));
    }
  }

  // One carry digit, 18 digits, and up to 36 + 216 - 18 padding zeros.
  char z[ZDigits + 36 + MaxDecimals];
  MakeDigitString(m, z);
  if (k > 35) return ScientificText(negative, z, k, w);

  RoundDigitString(z, k + 1 + d);

  // Sign, at most 37 integer digits, point and 216 decimals: never more than 255 characters.
  char buf[MaxWidth + 1];
  char* out = buf;
  if (negative) *out++ = '-';
  const char* digits = z;
  int integerDigits = k + 2;
  if (z[0] != '1') {
    ++digits;
    integerDigits = k + 1;
  }
  std::memcpy(out, digits, static_cast<std::size_t>(integerDigits));
  out += integerDigits;
  if (d > 0) {
    *out++ = '.';
    std::memcpy(out, digits + integerDigits, static_cast<std::size_t>(d));
    out += d;
  }
  return PadLeft(std::string_view(buf, static_cast<std::size_t>(out - buf)), w);
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

bool FormDigit(std::string_view s, std::size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}
bool FormBlank(std::string_view s, std::size_t i) {
  return i < s.size() && (s[i] == ' ' || s[i] == '\t');
}
bool FormSign(std::string_view s, std::size_t i) {
  return i < s.size() && (s[i] == '+' || s[i] == '-');
}
std::size_t FormDigits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (FormDigit(s, i)) ++i;
  return i - start;
}

}  // namespace

bool NumberForm(std::string_view s) {
  std::size_t i = 0;
  if (FormSign(s, i)) ++i;
  if (FormDigits(s, i) > 0) {
    if (i < s.size() && s[i] == '.') {
      ++i;
      FormDigits(s, i);
    }
  } else {
    if (i >= s.size() || s[i] != '.') return false;
    ++i;
    if (FormDigits(s, i) == 0) return false;
  }
  while (FormBlank(s, i)) ++i;
  if (i < s.size() && s[i] == 'e') {
    ++i;
    while (FormBlank(s, i)) ++i;
    if (FormSign(s, i)) {
      ++i;
      while (FormBlank(s, i)) ++i;
    }
    if (FormDigits(s, i) == 0) return false;
  }
  return i == s.size();
}

}  // namespace rcf
