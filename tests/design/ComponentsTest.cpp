// Standard values as the window is given them: exact decimal texts and the unit chosen.
#include <gtest/gtest.h>

#include <string>

#include "design/Components.h"

namespace rcf::design {
namespace {

TEST(Components, DecimalTexts) {
  const struct {
    std::int64_t mantissa;
    int exponent;
    const char* text;
  } rows[] = {{47, 2, "4700"},     {47, -1, "4.7"},  {47, -3, "0.047"},          {100, -2, "1"},
              {120, -1, "12"},     {920, -2, "9.2"}, {1, -12, "0.000000000001"}, {10, 0, "10"},
              {988, -5, "0.00988"}};
  for (const auto& r : rows) EXPECT_EQ(DecimalText(r.mantissa, r.exponent), r.text);
}

TEST(Components, StandardValuesInTheirUnits) {
  const struct {
    Kind kind;
    Decimal d;
    const char* text;
    int unit;
  } rows[] = {{Kind::Resistance, {10, 0}, "10", 0},      {Kind::Resistance, {976, -1}, "97.6", 0},
              {Kind::Resistance, {10, 2}, "1", 1},       {Kind::Resistance, {16, 5}, "1.6", 2},
              {Kind::Resistance, {10, 6}, "10", 2},      {Kind::Capacitance, {10, -12}, "10", 2},
              {Kind::Capacitance, {999, -12}, "999", 2}, {Kind::Capacitance, {10, -10}, "1", 1},
              {Kind::Capacitance, {10, -5}, "100", 0}};
  for (const auto& r : rows) {
    const Component c = ComponentOf(r.kind, r.d);
    EXPECT_EQ(c.text, r.text);
    EXPECT_EQ(c.unit, r.unit) << r.text;
    EXPECT_EQ(c.value,
              std::stod(std::to_string(r.d.mantissa) + "e" + std::to_string(r.d.exponent)));
  }
}

}  // namespace
}  // namespace rcf::design
