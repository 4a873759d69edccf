// What the window shows for a pair of components, and the calculator that tells it. The design
// tools never compute the window's texts themselves: the program hands them a calculator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/Components.h"

namespace rcf::design {

struct Results {
  // As the labels show them (Windows-1251); empty where the window showed the error box instead.
  std::string tau, tau3, frequency;
  // The numbers behind those texts, as the formulas and the multiplier computed them; 0 where
  // the text is empty.
  double tauValue = 0, tau3Value = 0, frequencyValue = 0;
  // The text of each error box the inputs left standing (Windows-1251), one per failing formula.
  std::vector<std::string> errors;
  bool failed() const { return !errors.empty(); }
};

class PairCalculator {
 public:
  virtual ~PairCalculator() = default;
  // Number texts in Windows-1251 that the edit boxes take; units are list indices.
  virtual Results Compute(std::string_view resistance, int resistanceUnit,
                          std::string_view capacitance, int capacitanceUnit) = 0;
  Results Compute(const Component& r, const Component& c) {
    return Compute(r.text, r.unit, c.text, c.unit);
  }
};

}  // namespace rcf::design
