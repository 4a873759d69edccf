// The calculator window, run on the headless window system and driven as a user would: the
// start-up tick, the values pasted over the edit boxes' text, the units picked in the lists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "scheme/RcFilterScheme.h"

namespace rcf::cli {

// The index of a unit in its list: the list's own item text (Windows-1251) or an ASCII alias
// (ohm, kohm, megohm / uf, nf, pf, any case); nothing for an unknown unit.
std::optional<int> ResistanceUnit(std::string_view unit);
std::optional<int> CapacitanceUnit(std::string_view unit);

// Whether the edit box takes the text as a number (not just the beginning of one).
bool AcceptedAsNumber(std::string_view text);

struct Results {
  // As the labels show them; empty where the window showed the error box instead.
  std::string tau, tau3, frequency;
  // The text of each error box the last inputs left standing, one per failing formula.
  std::string errors;
  bool failed() const { return !errors.empty(); }
};

class Calculator {
 public:
  // Builds the scheme, starts it and lets its start-up timer tick.
  Calculator();
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  // Texts in Windows-1251, checked with AcceptedAsNumber; units are list indices.
  Results Compute(std::string_view resistance, int resistanceUnit, std::string_view capacitance,
                  int capacitanceUnit);

 private:
  platform::WindowSystem* previous_;
  platform::HeadlessWindowSystem windows_;
  platform::HeadlessUserInput user_;
  std::unique_ptr<RcFilterScheme> scheme_;
};

}  // namespace rcf::cli
