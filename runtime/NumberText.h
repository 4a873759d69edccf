// Number text conversions: exactly which text a number becomes and which number a text becomes,
// step by step in extended precision, independent of the locale ("." always, no grouping).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Extended.h"

namespace rcf {

std::string IntToText(std::int32_t value);
// Optional sign, then digits modulo 2^32; stops at the first other character.
std::int32_t TextToInt(std::string_view text);
// Optional "$", then hexadecimal digits modulo 2^32.
std::int32_t HexToInt(std::string_view text);
// x^k by PowerBySquaring (Extended.h) with checked products, the reciprocal taken last for a
// negative k; throws FloatFailure at the first product beyond the extended range. The formula
// language's power squares the same way but takes the reciprocal of the base first and lets an
// infinity reach its result, where the formula fails on storing it.
Extended IntegerPower(Extended x, std::int32_t k);
// Skips characters without a meaning; throws FloatFailure (Overflow) for a value beyond doubles.
double TextToReal(std::string_view text);
// At most 15 significant digits, never an exponent form.
std::string RealToText(double x);
// x with `decimals` digits, right-justified in at least `width` characters; halves away from zero.
std::string RealToFixed(double x, std::int32_t width, std::int32_t decimals);
// number := [sign] mantissa {blank} [exponent]
// mantissa := digit {digit} ["." {digit}] | "." digit {digit}
// exponent := "e" {blank} [sign {blank}] digit {digit}
// The number boxes' grammar: the whole (already lowered) text must be one number; blanks are
// spaces and tabs.
bool NumberForm(std::string_view lowered);
// Maps "A".."Z" to "a".."z" and nothing else.
std::string LowerAscii(std::string_view text);

}  // namespace rcf
