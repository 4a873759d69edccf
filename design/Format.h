// Numbers as the design tools print them beside the window's own texts: every digit from the
// exact decimal value of a double, rounded half away from zero, the same on every target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rcf::design {

// Four significant digits and an SI prefix, so that a thousandth and a billion both read:
// "1.000 мГц", "159.2 кГц", "4.700 кОм"; the unit's name follows the prefix.
std::string Engineering(double value, std::string_view unit);

// A relative error in percent with three decimals and a sign: "+6.157 %"; one that rounds to
// zero has no sign, which would only tell on which side the last bit of the arithmetic fell.
std::string Percent(double relative);
// A size either side in percent (not below 0), as Percent writes it with "±" for its "+":
// "±1.234 %", and "0.000 %" for one that rounds to zero.
std::string PercentEitherSide(double size);

// The characters of a UTF-8 text (not its bytes), for lining up columns.
std::size_t Characters(std::string_view utf8);

// A text without the blanks in front (the window pads its frequency to ten characters).
std::string Trimmed(std::string_view text);

// Rows of cells as lines: columns two blanks apart, each as wide as its widest cell, the right
// ones right-aligned; a row of one cell is a heading that takes no part in the widths.
std::vector<std::string> Columns(const std::vector<std::vector<std::string>>& rows,
                                 const std::vector<bool>& right);

}  // namespace rcf::design
