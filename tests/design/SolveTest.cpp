// Solving: the neighbours of a value (a hair off a standard value is that value), the pair
// search's choice of products and of the pair shown for each, with a calculator that computes
// the cut-off in plain arithmetic instead of the window's scheme.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/Solve.h"

namespace rcf::design {
namespace {

// f = 1 / (R * C * 3.14 * 2) on the values, without the window's texts.
class PlainCalculator : public PairCalculator {
 public:
  int calls = 0;
  Results Compute(std::string_view r, int ru, std::string_view c, int cu) override {
    ++calls;
    const long double rv =
        ScaleDown(std::stold(std::string(r)), -UnitExponent(Kind::Resistance, ru));
    const long double cv =
        ScaleDown(std::stold(std::string(c)), -UnitExponent(Kind::Capacitance, cu));
    Results out;
    out.frequencyValue = static_cast<double>(1 / (rv * cv * 3.14L * 2));
    out.frequency = "f";
    return out;
  }
};

TEST(Solve, NeighboursInTheSeries) {
  const struct {
    const char* series;
    long double x;
    Decimal below, above;
  } rows[] = {
      {"E24", 1592.35668789809L, {15, 2}, {16, 2}},
      {"E24", 1000, {10, 2}, {10, 2}},
      {"E24", 1000.0000000000002L, {10, 2}, {10, 2}},  // a hair above a standard value
      {"E24", 999.9999999999998L, {10, 2}, {10, 2}},   // a hair below, across the decade
      {"E24", 1000.001L, {10, 2}, {11, 2}},            // well off it: the next value above
      {"E96", 979.911807937286L, {976, 0}, {100, 1}},
      {"E192", 9.19374531118989e-9L, {909, -11}, {920, -11}},
      {"E6", 3.24970752632263e-6L, {22, -7}, {33, -7}},
  };
  for (const auto& r : rows) {
    const auto [below, above] = Neighbours(*SeriesNamed(r.series), r.x);
    EXPECT_EQ(below.value(), r.below.value()) << r.series << " " << double(r.x);
    EXPECT_EQ(above.value(), r.above.value()) << r.series << " " << double(r.x);
  }
}

TEST(Solve, ExactComponentsInTheirUnits) {
  const struct {
    Kind kind;
    long double value;
    const char* text;
    int unit;
  } rows[] = {{Kind::Resistance, 1592.35668789809L, "1.59235668789809", 1},
              {Kind::Resistance, 999.99999999999998L, "1", 1},  // reads 1000 in ohms
              {Kind::Capacitance, 9.19374531118989e-9L, "9.19374531118989", 1}};
  for (const auto& r : rows) {
    const Component c = ExactComponent(r.kind, r.value);
    EXPECT_EQ(c.text, r.text);
    EXPECT_EQ(c.unit, r.unit) << r.text;
  }
}

TEST(Solve, PairSearchListsEachProductOnceInItsPreferredForm) {
  const struct {
    double frequency;
    const char *rSeries, *cSeries;
    long double rLow, rHigh;
    std::vector<std::pair<const char*, const char*>> pairs;  // "4.7 1" is 4.7 in unit 1
  } rows[] = {
      {1000,
       "E12",
       "E12",
       1e3L,
       1e5L,
       {{"4.7 1", "33 1"},
        {"3.9 1", "39 1"},
        {"5.6 1", "27 1"},
        {"10 1", "15 1"},
        {"6.8 1", "22 1"}}},
      {10000, "E96", "E12", 1e3L, 1e5L, {{"5.9 1", "2.7 1"}}},
      // A range from 100 kOhm to 1 MOhm (middle 316 kOhm) puts the same products into picofarads.
      {1000,
       "E12",
       "E12",
       1e5L,
       1e6L,
       {{"330 1", "470 2"}, {"390 1", "390 2"}, {"270 1", "560 2"}}},
  };
  for (const auto& r : rows) {
    PlainCalculator calculator;
    PairSearch s{*SeriesNamed(r.rSeries), *SeriesNamed(r.cSeries), r.rLow, r.rHigh};
    const std::vector<Pair> found = SearchPairs(calculator, r.frequency, s);
    ASSERT_EQ(found.size(), 5u);
    for (std::size_t i = 0; i < r.pairs.size(); ++i) {
      EXPECT_EQ(found[i].row.r.text + " " + std::to_string(found[i].row.r.unit), r.pairs[i].first)
          << r.frequency << " row " << i;
      EXPECT_EQ(found[i].row.c.text + " " + std::to_string(found[i].row.c.unit), r.pairs[i].second)
          << r.frequency << " row " << i;
      EXPECT_TRUE(found[i].preferred);
    }
    for (std::size_t i = 1; i < found.size(); ++i) {
      EXPECT_LE(std::fabs(found[i - 1].row.error), std::fabs(found[i].row.error));
      EXPECT_NE(found[i - 1].row.r.value * found[i - 1].row.c.value,
                found[i].row.r.value * found[i].row.c.value);
    }
    // Only the listed products and a few more reach the calculator.
    EXPECT_LE(calculator.calls, 10);
  }
}

TEST(Solve, PairSearchMarksProductsThatFitNowhere) {
  PlainCalculator calculator;
  PairSearch s{*SeriesNamed("E24"), *SeriesNamed("E12")};
  const std::vector<Pair> found = SearchPairs(calculator, 1e7, s);
  ASSERT_FALSE(found.empty());
  EXPECT_FALSE(found[0].preferred);
  EXPECT_EQ(found[0].row.r.text + " " + found[0].row.c.text, "160 100");  // 160 ohms, 100 pF
}

}  // namespace
}  // namespace rcf::design
