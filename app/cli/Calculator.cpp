// The operands of calc, batch and plot: a pair read by the one reader, as the window's boxes get
// it.
#include "app/cli/Calculator.h"

namespace rcf::cli {

std::string ReadInputs(std::span<const std::string_view> operands, Inputs& in) {
  auto read = design::ReadPair(operands);
  if (auto* problem = std::get_if<design::ValueError>(&read)) return problem->message;
  const design::PairReading& pair = std::get<design::PairReading>(read);
  in.resistanceText = pair.r.component.text;
  in.capacitanceText = pair.c.component.text;
  // The reader hands the boxes ASCII, which is the same in both encodings.
  in.resistance = in.resistanceText;
  in.capacitance = in.capacitanceText;
  in.resistanceUnit = pair.r.component.unit;
  in.capacitanceUnit = pair.c.component.unit;
  in.resistanceValue = pair.r.value;
  in.capacitanceValue = pair.c.value;
  return {};
}

design::Component Inputs::r() const {
  return {resistanceText, resistanceUnit, static_cast<double>(resistanceValue)};
}

design::Component Inputs::c() const {
  return {capacitanceText, capacitanceUnit, static_cast<double>(capacitanceValue)};
}

}  // namespace rcf::cli
