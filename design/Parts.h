// The parts a designer can buy: resistor and capacitor types with the series, tolerance and values
// catalogues typically offer them in, and a rank of what they cost against each other.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "design/Components.h"
#include "design/ESeries.h"

namespace rcf::design {

struct PartType {
  std::string_view name;  // "metal"
  Kind kind;
  std::string_view description;  // "resistor, metal film"
  std::string_view series;       // "E96"
  int toleranceTenths;           // the tolerance in tenths of a percent: 50 is 5 %
  double low, high;              // the values offered, ohms or farads
  int costRank;                  // 1 the cheapest
  bool drifts;                   // moves much with temperature or voltage
  bool polar;                    // an electrolytic: no signal filter wants one by accident
  Extended tolerance() const;    // as a fraction
  ESeries eSeries() const;
};

// The type by name (any case), or nothing; every type, resistors first.
std::optional<PartType> PartTypeNamed(std::string_view name);
std::span<const PartType> AllPartTypes();

// The largest capacitor that is not polar: a pair search without a capacitor type widens R
// before it needs a larger one.
inline constexpr double NonPolarMaxC = 1e-5;
// How far the pair search widens R for that.
inline constexpr double WidenedRHigh = 1e6;

}  // namespace rcf::design
