// The calculator's scheme on an in-memory window system that nobody sees, driven as a user would:
// the start-up tick, the values pasted over the edit boxes' text, the units picked in the lists.
// The command-line tool computes with it, and the window's standard-values window asks it what
// the calculator would show for a pair without touching the calculator on the screen.
#pragma once

#include <memory>
#include <string_view>

#include "design/Pair.h"

namespace rcf {

class HiddenCalculator : public design::PairCalculator {
 public:
  // Builds the scheme, starts it and lets its start-up timer tick.
  HiddenCalculator();
  ~HiddenCalculator() override;
  HiddenCalculator(const HiddenCalculator&) = delete;
  HiddenCalculator& operator=(const HiddenCalculator&) = delete;

  // Texts in Windows-1251 that the edit boxes take as numbers; units are list indices.
  design::Results Compute(std::string_view resistance, int resistanceUnit,
                          std::string_view capacitance, int capacitanceUnit) override;
  using PairCalculator::Compute;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace rcf
