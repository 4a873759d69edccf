// Units, powers of ten and the exact decimal texts of standard values.
#include "design/Components.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "design/Digits.h"

namespace rcf::design {

namespace {

constexpr std::string_view ResistanceNames[3] = {"Ом", "кОм", "МОм"};
constexpr std::string_view CapacitanceNames[3] = {"мкФ", "нФ", "пФ"};
constexpr int ResistanceExponents[3] = {0, 3, 6};
constexpr int CapacitanceExponents[3] = {-6, -9, -12};

}  // namespace

std::string_view UnitName(Kind kind, int unit) {
  return kind == Kind::Resistance ? ResistanceNames[unit] : CapacitanceNames[unit];
}

int UnitExponent(Kind kind, int unit) {
  return kind == Kind::Resistance ? ResistanceExponents[unit] : CapacitanceExponents[unit];
}

bool InRange(Extended x, double low, double high) {
  const Extended slack = 1e-12;
  return x >= low * (1 - slack) && x <= high * (1 + slack);
}

bool WithinLimits(Kind kind, Extended x, bool zeroAllowed) {
  if (zeroAllowed && x == 0) return true;
  return kind == Kind::Resistance ? InRange(x, MinR, MaxR) : InRange(x, MinC, MaxC);
}

std::string_view LimitsText(Kind kind) {
  return kind == Kind::Resistance ? "0.001 Ом to 1000 МОм" : "0.001 пФ to 1000000 мкФ";
}

namespace {

// The unit with the largest power of ten e for which atLeastOne(e) says the number in that unit is
// at least 1; the smallest unit when none is.
template <typename AtLeastOne>
int UnitWhere(Kind kind, AtLeastOne atLeastOne) {
  int best = -1;
  for (int unit = 0; unit < 3; ++unit) {
    const int e = UnitExponent(kind, unit);
    if (atLeastOne(e) && (best < 0 || e > UnitExponent(kind, best))) best = unit;
  }
  if (best >= 0) return best;
  return kind == Kind::Resistance ? 0 : 2;
}

}  // namespace

int UnitForDecade(Kind kind, int decade) {
  return UnitWhere(kind, [&](int e) { return decade >= e; });
}

int UnitFor(Kind kind, double value) {
  return value == 0 || !std::isfinite(value)
             ? UnitWhere(kind, [](int) { return false; })
             : UnitForDecade(kind, Significant(ExactDigits(value), 15).decade);
}

Extended PowerOfTen(int n) {
  // Built by exact steps up to 10^27 (5^27 still fits the 64-bit significand); one rounding each
  // step beyond, where the range tables never reach.
  static const auto table = [] {
    std::array<Extended, 28> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * Extended(10);
    return t;
  }();
  if (n >= 0 && n < static_cast<int>(table.size())) return table[static_cast<std::size_t>(n)];
  if (n < 0) return Extended(1) / PowerOfTen(-n);
  return PowerOfTen(n - 27) * table[27];
}

Extended ScaleDown(Extended x, int n) { return n >= 0 ? x / PowerOfTen(n) : x * PowerOfTen(-n); }

Extended Decimal::value() const { return ScaleDown(Extended(mantissa), -exponent); }

int Decimal::decade() const {
  return static_cast<int>(std::to_string(mantissa).size()) - 1 + exponent;
}

std::string DecimalText(std::int64_t mantissa, int exponent) {
  return PlainText(std::to_string(mantissa), exponent);
}

std::string PlainText(std::string digits, int exponent) {
  if (exponent >= 0) return digits + std::string(static_cast<std::size_t>(exponent), '0');
  const auto point = static_cast<std::size_t>(-exponent);
  if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
  digits.insert(digits.size() - point, ".");
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

Component ComponentOf(Kind kind, Decimal d) {
  Component c;
  // The unit from the exact decade, not from a rounded value: whether 10 * 10^-10 F reads in nF
  // must not depend on how a long double rounds 10^-9.
  c.unit = UnitForDecade(kind, d.decade());
  c.text = DecimalText(d.mantissa, d.exponent - UnitExponent(kind, c.unit));
  // The double nearest the exact value, read from its decimal form. strtod rounds correctly too,
  // and Emscripten's C++ library has no from_chars for doubles; the text has no decimal point,
  // so the locale plays no part.
  const std::string scientific = std::to_string(d.mantissa) + "e" + std::to_string(d.exponent);
  c.value = std::strtod(scientific.c_str(), nullptr);
  return c;
}

std::string ComponentText(Kind kind, const Component& c) {
  return c.text + " " + std::string(UnitName(kind, c.unit));
}

}  // namespace rcf::design
