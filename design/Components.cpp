// Units, powers of ten and the exact decimal texts of standard values.
#include "design/Components.h"

#include <cstdlib>
#include <cmath>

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

int UnitFor(Kind kind, long double value) {
  int best = -1;
  for (int unit = 0; unit < 3; ++unit) {
    const int e = UnitExponent(kind, unit);
    if (ScaleDown(value, e) >= 1 && (best < 0 || e > UnitExponent(kind, best))) best = unit;
  }
  if (best >= 0) return best;
  return kind == Kind::Resistance ? 0 : 2;
}

long double ScaleDown(long double x, int n) {
  return n >= 0 ? x / IntegerPower(n, 10) : x * IntegerPower(-n, 10);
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
  c.unit = UnitFor(kind, d.value());
  c.text = DecimalText(d.mantissa, d.exponent - UnitExponent(kind, c.unit));
  // The double nearest the exact value, read from its decimal form. strtod rounds correctly too,
  // and Emscripten's C++ library has no from_chars for doubles; the text has no decimal point,
  // so the locale plays no part.
  const std::string scientific = std::to_string(d.mantissa) + "e" + std::to_string(d.exponent);
  c.value = std::strtod(scientific.c_str(), nullptr);
  return c;
}

}  // namespace rcf::design
