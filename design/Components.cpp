// Units, powers of ten and the exact decimal texts of standard values.
#include "design/Components.h"

#include <cstdlib>
#include <cmath>
#include <type_traits>

#include "runtime/NumberText.h"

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

int UnitFor(Kind kind, long double value) {
  return UnitWhere(kind, [&](int e) { return ScaleDown(value, e) >= 1; });
}

namespace {

// 10^n in this library's own arithmetic. Where the runtime's extended format is the hardware's
// long double, its exact power serves as it is; elsewhere long double is another format, and the
// runtime's power goes through double, which holds 10^n exactly up to n = 22.
template <typename Real>
long double AsLongDouble(Real x) {
  if constexpr (std::is_same_v<Real, long double>) {
    return x;
  } else {
    return static_cast<long double>(static_cast<double>(x));
  }
}

long double PowerOfTen(int n) { return AsLongDouble(IntegerPower(10, n)); }

}  // namespace

long double ScaleDown(long double x, int n) {
  return n >= 0 ? x / PowerOfTen(n) : x * PowerOfTen(-n);
}

long double Decimal::value() const {
  return ScaleDown(static_cast<long double>(mantissa), -exponent);
}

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
  c.unit = UnitWhere(kind, [&](int e) { return d.decade() >= e; });
  c.text = DecimalText(d.mantissa, d.exponent - UnitExponent(kind, c.unit));
  // The double nearest the exact value, read from its decimal form. strtod rounds correctly too,
  // and Emscripten's C++ library has no from_chars for doubles; the text has no decimal point,
  // so the locale plays no part.
  const std::string scientific = std::to_string(d.mantissa) + "e" + std::to_string(d.exponent);
  c.value = std::strtod(scientific.c_str(), nullptr);
  return c;
}

}  // namespace rcf::design
