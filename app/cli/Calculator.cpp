// The operands of calc, batch, plot and solve: unit names, number texts and components.
#include "app/cli/Calculator.h"

#include "app/cli/InputText.h"
#include "design/Notation.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"
#include "ui/EditBox.h"

namespace rcf::cli {

namespace {

std::optional<int> UnitIndex(std::string_view unit, const std::string (&items)[3],
                             const std::string_view (&aliases)[3]) {
  const std::string lowered = LowerAscii(unit);
  for (int i = 0; i < 3; ++i) {
    if (unit == items[i] || lowered == aliases[i]) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ResistanceUnit(std::string_view unit) {
  static const std::string items[3] = {"Ом"_cp, "кОм"_cp, "МОм"_cp};
  static constexpr std::string_view aliases[3] = {"ohm", "kohm", "megohm"};
  return UnitIndex(unit, items, aliases);
}

std::optional<int> CapacitanceUnit(std::string_view unit) {
  static const std::string items[3] = {"мкФ"_cp, "нФ"_cp, "пФ"_cp};
  static constexpr std::string_view aliases[3] = {"uf", "nf", "pf"};
  return UnitIndex(unit, items, aliases);
}

bool AcceptedAsNumber(std::string_view text) {
  const std::string lowered = LowerAscii(text);
  if (!NumberForm(lowered)) return false;
  try {
    TextToReal(lowered);
  } catch (const FloatFailure&) {
    return false;  // the box treats a number beyond the double range as no number
  }
  return true;
}

std::string ReadInputs(std::span<const std::string_view> operands, Inputs& in) {
  in.resistanceText = operands[0];
  in.capacitanceText = operands[2];
  in.resistance = ToCp1251(operands[0]);
  in.capacitance = ToCp1251(operands[2]);
  if (!AcceptedAsNumber(in.resistance)) {
    return "resistance: not a number: '" + Echo(operands[0]) + "'";
  }
  if (!AcceptedAsNumber(in.capacitance)) {
    return "capacitance: not a number: '" + Echo(operands[2]) + "'";
  }
  const auto r = ResistanceUnit(ToCp1251(operands[1]));
  if (!r) return "unknown resistance unit: '" + Echo(operands[1]) + "'";
  const auto c = CapacitanceUnit(ToCp1251(operands[3]));
  if (!c) return "unknown capacitance unit: '" + Echo(operands[3]) + "'";
  in.resistanceUnit = *r;
  in.capacitanceUnit = *c;
  in.resistanceValue = design::ScaleDown(TextToReal(LowerAscii(in.resistance)),
                                         -design::UnitExponent(design::Kind::Resistance, *r));
  in.capacitanceValue = design::ScaleDown(TextToReal(LowerAscii(in.capacitance)),
                                          -design::UnitExponent(design::Kind::Capacitance, *c));
  return {};
}

design::Component Inputs::r() const {
  return {resistanceText, resistanceUnit, static_cast<double>(resistanceValue)};
}

design::Component Inputs::c() const {
  return {capacitanceText, capacitanceUnit, static_cast<double>(capacitanceValue)};
}

std::variant<design::Component, std::string> ReadWindowComponent(
    design::Kind kind, std::span<const std::string_view> words) {
  const bool isR = kind == design::Kind::Resistance;
  const std::string what = isR ? "resistance" : "capacitance";
  if (words.size() != 2) return what + ": expected a number and a unit";
  const std::string number = ToCp1251(words[0]);
  if (!AcceptedAsNumber(number)) return what + ": not a number: '" + Echo(words[0]) + "'";
  const auto unit = isR ? ResistanceUnit(ToCp1251(words[1])) : CapacitanceUnit(ToCp1251(words[1]));
  if (!unit) return "unknown " + what + " unit: '" + Echo(words[1]) + "'";
  const long double value =
      design::ScaleDown(TextToReal(LowerAscii(number)), -design::UnitExponent(kind, *unit));
  return design::Component{std::string(words[0]), *unit, static_cast<double>(value)};
}

std::variant<design::Component, std::string> ReadComponent(
    design::Kind kind, std::span<const std::string_view> words) {
  if (words.size() == 2) {
    auto window = ReadWindowComponent(kind, words);
    if (std::holds_alternative<design::Component>(window)) return window;
  }
  if (words.empty() || words.size() > 2) return std::string("expected a value");
  for (const std::string_view w : words) {
    if (w.size() > EchoLimit) {
      return std::string(kind == design::Kind::Resistance ? "resistance" : "capacitance") +
             ": not a value: '" + Echo(w) + "'";
    }
  }
  return design::ReadQuantity(kind, words[0], words.size() == 2 ? words[1] : std::string_view());
}

}  // namespace rcf::cli
