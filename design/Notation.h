// Values as designers write them: engineering notation ("4k7", "4.7k", "100n", "2u2", "1M",
// "10R") with or without a unit ("kΩ", "µF", "uF", "Ohm" in any case, the window's own "кОм",
// "нФ"), read exactly, for the design tools' own arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "design/Components.h"

namespace rcf::design {

// A component read from its value and, when the unit stands apart ("4.7 kΩ"), its unit word (else
// empty): the component in the unit of the window's list it reads best in, its text the exact
// decimal; or what is wrong with it.
std::variant<Component, std::string> ReadQuantity(Kind kind, std::string_view value,
                                                  std::string_view unit);

// Whether a word is a unit of its own that may follow a value: "kΩ", "nF", "Ohm", "кОм".
bool IsUnitWord(Kind kind, std::string_view word);

// A frequency in hertz: "1k", "1kHz", "2.5 МГц" without the blank, "1e3"; or what is wrong.
std::variant<double, std::string> ReadFrequency(std::string_view text);

// A plain decimal number: digits with at most one point, at least one digit, and an optional
// exponent ("5", "2.5", ".5", "1e1"); no sign, no blanks.
bool IsPlainNumber(std::string_view text);

// A tolerance in percent, from 0 to under 50, as a fraction: a plain number, optionally with "+"
// before it and "%" after it, blanks around either ("5", "5 %", "+2.5", "1e1"); nothing when the
// text is no such number.
std::optional<long double> ReadPercent(std::string_view text);


}  // namespace rcf::design
