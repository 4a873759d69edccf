// The operands of the commands that compute a pair, and the calculator that computes it: the
// window's scheme, hidden, driven as a user would.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/calculator/HiddenCalculator.h"
#include "design/Pair.h"

namespace rcf::cli {

// The index of a unit in its list: the list's own item text (Windows-1251) or an ASCII alias
// (ohm, kohm, megohm / uf, nf, pf, any case); nothing for an unknown unit.
std::optional<int> ResistanceUnit(std::string_view unit);
std::optional<int> CapacitanceUnit(std::string_view unit);

// Whether the edit box takes the text as a number (not just the beginning of one).
bool AcceptedAsNumber(std::string_view text);

// The four operands of a pair, as calc, batch and plot take them.
struct Inputs {
  std::string resistanceText, capacitanceText;  // UTF-8, as given
  std::string resistance, capacitance;          // Windows-1251, for the edit boxes
  int resistanceUnit = 0, capacitanceUnit = 0;
  long double resistanceValue = 0, capacitanceValue = 0;  // ohms and farads, as the boxes read
  design::Component r() const;
  design::Component c() const;
};

// Reads R RUNIT C CUNIT (UTF-8); answers what is wrong (UTF-8, the operand cut to a short echo)
// or an empty text.
std::string ReadInputs(std::span<const std::string_view> operands, Inputs& in);

// A component of the design tools' arguments (UTF-8), one word or a value and its unit: the
// window's own form (a number its edit box takes, then an item or alias of its list) as it
// stands, else engineering notation ("4k7", "100n", "4.7 kΩ"). Answers what is wrong when
// neither reads.
std::variant<design::Component, std::string> ReadComponent(design::Kind kind,
                                                           std::span<const std::string_view> words);
// A component in the window's own form only, as calc reads it: NUMBER UNIT.
std::variant<design::Component, std::string> ReadWindowComponent(
    design::Kind kind, std::span<const std::string_view> words);

using design::Results;

class Calculator : public HiddenCalculator {
 public:
  using HiddenCalculator::Compute;
  Results Compute(const Inputs& in) {
    return Compute(in.resistance, in.resistanceUnit, in.capacitance, in.capacitanceUnit);
  }
};

}  // namespace rcf::cli
