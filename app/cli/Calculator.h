// The operands of the commands that compute a pair, and the calculator that computes it: the
// window's scheme, hidden, driven as a user would.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/calculator/HiddenCalculator.h"
#include "design/Pair.h"
#include "design/Reader.h"

namespace rcf::cli {

using design::Echo;
using design::EchoLimit;
using design::FirstInvalidUtf8;

// The four operands of a pair as the window is given them.
struct Inputs {
  std::string resistanceText, capacitanceText;  // UTF-8, as the boxes get them
  std::string resistance, capacitance;          // Windows-1251, for the edit boxes
  int resistanceUnit = 0, capacitanceUnit = 0;
  Extended resistanceValue = 0, capacitanceValue = 0;  // ohms and farads, as the boxes read
  design::Component r() const;
  design::Component c() const;
};

// Reads R [RUNIT] C [CUNIT] (UTF-8) with the one reader; answers what is wrong (UTF-8) or an
// empty text.
std::string ReadInputs(std::span<const std::string_view> operands, Inputs& in);

using design::Results;

class Calculator : public HiddenCalculator {
 public:
  using HiddenCalculator::Compute;
  Results Compute(const Inputs& in) {
    return Compute(in.resistance, in.resistanceUnit, in.capacitance, in.capacitanceUnit);
  }
};

}  // namespace rcf::cli
