// Values as designers read them: four significant digits and an SI prefix (the reading of
// values is design/Reader's).
#pragma once

#include <string>
#include <string_view>

#include "design/Components.h"

namespace rcf::design {

// Four significant digits and an SI prefix, so that a thousandth and a billion both read:
// "1.000 мГц", "159.2 кГц", "4.700 кОм"; the unit's name follows the prefix.
std::string Engineering(double value, std::string_view unit);

}  // namespace rcf::design
