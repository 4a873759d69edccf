// The one reader of the values users give the tools: component values, frequencies and
// percentages, in the window's own form or in engineering notation; and how messages quote them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "design/Components.h"

namespace rcf::design {

// What is wrong with a value: every refusal is one of these.
enum class Fault { NoUnit, NotANumber, OutOfRange, Ambiguous };

// A refused value: the fault and a message (UTF-8) that names the operand and quotes the text.
struct ValueError {
  Fault fault;
  std::string message;
};

// A component as the window is handed it (the text for its edit box, ASCII, and the unit of its
// list) and the value in ohms or farads as that box reads the text, in extended precision.
struct Reading {
  Component component;
  Extended value = 0;
};

// A component of one or two words (UTF-8) for the operand named `what` ("resistance", "load
// resistance"): the window's own form (a number its edit box takes, then an item or an ASCII
// alias of its list: ohm kohm megohm / uf nf pf) as it stands; else engineering notation ("4k7",
// "R47", "100n", "4.7 kΩ", "10 µF"), which must name the unit or a prefix.
std::variant<Reading, ValueError> ReadComponent(Kind kind, std::span<const std::string_view> words,
                                                std::string_view what);

// R [RUNIT] C [CUNIT]: two to four operands; of three, the unit stands after whichever value it
// belongs to.
struct PairReading {
  Reading r, c;
};
std::variant<PairReading, ValueError> ReadPair(std::span<const std::string_view> operands);

// A component value that must lie from low to high (ohms or farads; zero too when zeroAllowed):
// nothing, or the out-of-range error that says the range (`range`, UTF-8).
std::optional<ValueError> CheckRange(const Reading& read, std::string_view what, double low,
                                     double high, bool zeroAllowed, std::string_view range,
                                     std::span<const std::string_view> words);

// A part's value as ReadComponent reads it, within its kind's limits (zero too when zeroAllowed):
// the reading, or the refusal, which names the limits where the value lies beyond them.
std::variant<Reading, ValueError> ReadPart(Kind kind, std::span<const std::string_view> words,
                                           std::string_view what, bool zeroAllowed);

// A frequency in hertz of one or two words: "1k", "1kHz", "2.5 МГц", "1e3", "1 kHz"; a bare
// number is hertz. A sign is read so that a negative frequency is called out of range.
std::variant<double, ValueError> ReadFrequency(std::span<const std::string_view> words);
// A time in seconds, alike: "10m", "10 ms", "4.7 мкс", "2us", "0.5 сек"; a bare number is seconds.
std::variant<double, ValueError> ReadTime(std::span<const std::string_view> words);

// A number as the window's edit boxes take it (UTF-8; only ASCII can be one): the whole text one
// number in their grammar, within the doubles.
bool WindowNumber(std::string_view text);

// The index of a unit in its list: the list's own item (UTF-8) or an ASCII alias in any case.
std::optional<int> ListUnit(Kind kind, std::string_view word);

// Whether a word is a unit of its own that may follow a value: "kΩ", "nF", "Ohm", "кОм", "kohm".
bool IsUnitWord(Kind kind, std::string_view word);

// A component read from its value and, when the unit stands apart, its unit word (else empty), in
// engineering notation; a bare number is in ohms or farads. The component is in the unit of the
// window's list it reads best in, its text the exact decimal; or what is wrong with it.
std::variant<Component, std::string> ReadQuantity(Kind kind, std::string_view value,
                                                  std::string_view unit);

// A plain decimal number: digits with at most one point, at least one digit, and an optional
// exponent ("5", "2.5", ".5", "1e1"); no sign, no blanks.
bool IsPlainNumber(std::string_view text);

// A tolerance in percent, from 0 to under 50, as a fraction: a plain number, optionally with "+"
// before it and "%" after it, blanks around either ("5", "5 %", "+2.5", "1e1"); nothing when the
// text is no such number.
std::optional<Extended> ReadPercent(std::string_view text);
// A charge in percent, from 0 to under 100, written alike, as the double nearest its fraction.
std::optional<double> ReadCharge(std::string_view text);

// The offset of the first byte that does not start a well-formed UTF-8 sequence (an overlong
// form, a surrogate, a code point above U+10FFFF, a stray or missing continuation byte), or
// nothing when the whole text is well-formed.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

// Longest echo of a user's text in a message, in characters of the text.
inline constexpr std::size_t EchoLimit = 40;

// A well-formed UTF-8 text as a message quotes it: whole when it has at most EchoLimit
// characters, else its first EchoLimit - 1 characters and "…"; control characters written as
// escapes (\t, \e, \x7f, \u0085) so that none reaches a terminal.
std::string Echo(std::string_view utf8);

}  // namespace rcf::design
