// The part-type table: typical catalogue values, one line per type.
#include "design/Parts.h"

#include <array>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

constexpr Kind R = Kind::Resistance, C = Kind::Capacitance;

constexpr std::array<PartType, 9> Table = {{
    {"thick", R, "resistor, thick film", "E24", 50, 1, 1e7, 1, false, false},
    {"metal", R, "resistor, metal film", "E96", 10, 10, 1e6, 2, false, false},
    {"precision", R, "resistor, thin film", "E192", 1, 10, 1e6, 3, false, false},
    {"x7r", C, "capacitor, X7R ceramic", "E6", 100, 1e-10, 1e-5, 1, true, false},
    {"c0g", C, "capacitor, C0G ceramic", "E12", 50, 1e-12, 1e-7, 2, false, false},
    {"film", C, "capacitor, film", "E12", 50, 1e-9, 1e-5, 2, false, false},
    {"c0g1", C, "capacitor, C0G ceramic, 1 %", "E24", 10, 1e-11, 1e-8, 3, false, false},
    {"pp1", C, "capacitor, polypropylene film, 1 %", "E24", 10, 1e-9, 1e-6, 4, false, false},
    {"electrolytic", C, "capacitor, aluminium electrolytic", "E6", 200, 1e-6, 1e-2, 1, true, true},
}};

}  // namespace

Extended PartType::tolerance() const { return Extended(toleranceTenths) / 1000; }

ESeries PartType::eSeries() const { return *SeriesNamed(series); }

std::optional<PartType> PartTypeNamed(std::string_view name) {
  const std::string lowered = LowerAscii(name);
  for (const PartType& t : Table) {
    if (t.name == lowered) return t;
  }
  return std::nullopt;
}

std::span<const PartType> AllPartTypes() { return Table; }

}  // namespace rcf::design
