// The standard series of preferred component values (IEC 60063): E6 to E192, one decade each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rcf::design {

struct ESeries {
  std::string_view name;                 // "E24"
  int digits;                            // significant digits of each value: 2 or 3
  std::span<const std::int16_t> values;  // one decade as whole numbers: 10..91 or 100..988
};

// The series by name (E6, E12, E24, E48, E96, E192; any case), or nothing.
std::optional<ESeries> SeriesNamed(std::string_view name);

// Every series, from E6 to E192.
std::span<const ESeries> AllSeries();

}  // namespace rcf::design
