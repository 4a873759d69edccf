// Solving: the neighbours of a value (a hair off a standard value is that value), the exact part
// through the window's own factors, the pair search's choice of products (against a brute force
// over every pair of the series) and of the pair shown for each, and the problems an answer
// names; with a calculator that computes the cut-off in plain arithmetic instead of the scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "design/Solve.h"
#include "runtime/NumberText.h"

namespace rcf::design {
namespace {

Extended ValueOf(Kind kind, std::string_view text, int unit) {
  return ScaleDown(TextToReal(text), -UnitExponent(kind, unit));
}

// f = 1 / (R * C * 3.14 * 2) on the values, without the window's texts.
class PlainCalculator : public PairCalculator {
 public:
  int calls = 0;
  Results Compute(std::string_view r, int ru, std::string_view c, int cu) override {
    ++calls;
    Results out;
    out.frequencyValue = StoreDouble(
        CutoffOfTau(ValueOf(Kind::Resistance, r, ru) * ValueOf(Kind::Capacitance, c, cu)));
    out.frequency = "f";
    return out;
  }
};

Question Search(double f, const char* rs, const char* cs) {
  Question q;
  q.frequency = f;
  q.rSeries = *SeriesNamed(rs);
  q.cSeries = *SeriesNamed(cs);
  return q;
}

TEST(Solve, NeighboursInTheSeries) {
  const struct {
    const char* series;
    double x;
    Decimal below, above;
  } rows[] = {
      {"E24", 1592.35668789809, {15, 2}, {16, 2}},
      {"E24", 1000, {10, 2}, {10, 2}},
      {"E24", 1000.0000000000002, {10, 2}, {10, 2}},  // a hair above a standard value
      {"E24", 999.9999999999998, {10, 2}, {10, 2}},   // a hair below, across the decade
      {"E24", 1000.001, {10, 2}, {11, 2}},            // well off it: the next value above
      {"E96", 979.911807937286, {976, 0}, {100, 1}},
      {"E192", 9.19374531118989e-9, {909, -11}, {920, -11}},
      {"E6", 3.24970752632263e-6, {22, -7}, {33, -7}},
      {"E12", 1e-6, {10, -7}, {10, -7}},  // the double just below 10^-6 is 1 µF
  };
  for (const auto& r : rows) {
    const auto [below, above] = Neighbours(*SeriesNamed(r.series), r.x);
    EXPECT_EQ(below.value(), r.below.value()) << r.series << " " << r.x;
    EXPECT_EQ(above.value(), r.above.value()) << r.series << " " << r.x;
  }
}

TEST(Solve, ExactPartThroughTheWindowsFactors) {
  // {frequency, given text, given unit, found text, found unit}: the found text typed into the
  // window with the given part gives the frequency back, to the window's last digit.
  const struct {
    double f;
    const char* given;
    int givenUnit;
    Kind found;
    const char* text;
    int unit;
  } rows[] = {
      {1000, "100", 1, Kind::Resistance, "1.592356687898089", 1},
      {1000, "1", 0, Kind::Resistance, "159.2356687898089", 0},  // 1 µF: ohms, not kilo-ohms
      {159.23566878980893, "1", 0, Kind::Resistance, "1", 1},    // the window's own 1 kΩ, 1 µF
      {1000, "1.6", 1, Kind::Capacitance, "99.522292993630558", 1},
      {16325, "10", 2, Kind::Capacitance, "0.9754099160172062", 2},
  };
  for (const auto& r : rows) {
    const Kind givenKind = r.found == Kind::Resistance ? Kind::Capacitance : Kind::Resistance;
    const Component given{r.given, r.givenUnit,
                          StoreDouble(ValueOf(givenKind, r.given, r.givenUnit))};
    const Component c = ExactComponent(r.found, WindowTauFor(r.f), given);
    EXPECT_EQ(c.text, r.text) << r.f;
    EXPECT_EQ(c.unit, r.unit) << r.f;
  }
}

TEST(Solve, AnswerProblems) {
  PlainCalculator calculator;
  Question q = Search(1000, "E24", "E12");
  q.frequency = 2e9;
  EXPECT_EQ(Solve(calculator, q).problem, Answer::Problem::FrequencyOutOfRange);
  q.frequency = 1000;
  q.c = Component{"0", 0, 0};
  EXPECT_EQ(Solve(calculator, q).problem, Answer::Problem::GivenOutOfRange);
  q.c = Component{"100", 1, 1e-7};
  q.loading.source = 2000;
  q.loading.load = 10000;
  q.loaded = true;
  const Answer a = Solve(calculator, q);
  ASSERT_EQ(a.problem, Answer::Problem::Unreachable);
  // C must see 1592 ohms; R = 0 already shows it 2k || 10k = 1667 ohms.
  EXPECT_NEAR(a.needed, 1592.3566878980891, 1e-9);
  EXPECT_NEAR(static_cast<double>(a.reach.low), 10000.0 * 2000 / 12000, 1e-9);
  ASSERT_TRUE(a.reach.high.has_value());
  EXPECT_EQ(static_cast<double>(*a.reach.high), 10000);
  q.loading = {};
  q.loaded = false;
  q.frequency = 1e-3;
  q.c = Component{"1", 2, 1e-12};  // needs 1.6e14 ohms
  EXPECT_EQ(Solve(calculator, q).problem, Answer::Problem::NeededOutOfRange);
}

TEST(Solve, OnePartRowsCarryTheirFigures) {
  PlainCalculator calculator;
  Question q = Search(1000, "E24", "E12");
  q.c = Component{"100", 1, 1e-7};
  q.tolR = 0.05;
  q.tolC = 0.10;
  q.tolerance = true;
  const Answer a = Solve(calculator, q);
  ASSERT_EQ(a.rows.size(), 3u);
  EXPECT_EQ(a.target4, "1.000 кГц");
  EXPECT_EQ(a.rows[1].r.text + " " + a.rows[1].frequency4, "1.5 1.062 кГц");
  EXPECT_EQ(a.rows[1].deviationText, "+6.157 %");
  EXPECT_EQ(a.rows[2].r.text + " " + a.rows[2].deviationText, "1.6 -0.478 %");
  EXPECT_EQ(a.rows[2].bandText, "861.7 Гц … 1.164 кГц");
  EXPECT_EQ(a.rows[0].deviationText, "0.000 %");
}

TEST(Solve, PairSearchListsEachProductOnceInItsPreferredForm) {
  const struct {
    double frequency;
    const char *rSeries, *cSeries;
    double rLow, rHigh;
    std::vector<std::pair<const char*, const char*>> pairs;  // "4.7 1" is 4.7 in unit 1
  } rows[] = {
      {1000,
       "E12",
       "E12",
       1e3,
       1e5,
       {{"4.7 1", "33 1"},
        {"3.9 1", "39 1"},
        {"5.6 1", "27 1"},
        {"10 1", "15 1"},
        {"6.8 1", "22 1"}}},
      {10000, "E96", "E12", 1e3, 1e5, {{"5.9 1", "2.7 1"}}},
      // A range from 100 kOhm to 1 MOhm (middle 316 kOhm) puts the same products into picofarads.
      {1000, "E12", "E12", 1e5, 1e6, {{"330 1", "470 2"}, {"390 1", "390 2"}, {"270 1", "560 2"}}},
  };
  for (const auto& r : rows) {
    PlainCalculator calculator;
    Question q = Search(r.frequency, r.rSeries, r.cSeries);
    q.range.rLow = r.rLow;
    q.range.rHigh = r.rHigh;
    const Answer found = Solve(calculator, q);
    ASSERT_EQ(found.rows.size(), 5u);
    for (std::size_t i = 0; i < r.pairs.size(); ++i) {
      EXPECT_EQ(found.rows[i].r.text + " " + std::to_string(found.rows[i].r.unit), r.pairs[i].first)
          << r.frequency << " row " << i;
      EXPECT_EQ(found.rows[i].c.text + " " + std::to_string(found.rows[i].c.unit),
                r.pairs[i].second)
          << r.frequency << " row " << i;
      EXPECT_TRUE(found.rows[i].preferred);
    }
    for (std::size_t i = 1; i < found.rows.size(); ++i) {
      EXPECT_LE(std::fabs(found.rows[i - 1].deviation), std::fabs(found.rows[i].deviation));
      EXPECT_NE(found.rows[i - 1].r.value * found.rows[i - 1].c.value,
                found.rows[i].r.value * found.rows[i].c.value);
    }
    // Only the listed products and a few more reach the calculator.
    EXPECT_LE(calculator.calls, 10);
  }
}

// Every product of every pair of mantissas, at both decades around the target: the best distinct
// products, as reduced decimals, by their distance from the target.
std::vector<std::pair<std::int64_t, int>> BruteForce(const Question& q, std::size_t n) {
  const long double target = 1 / (static_cast<long double>(q.frequency) * 3.14L * 2);
  std::map<std::pair<std::int64_t, int>, long double> products;
  for (const std::int16_t r : q.rSeries.values) {
    for (const std::int16_t c : q.cSeries.values) {
      const long double product = std::int64_t{r} * c;
      const int k = static_cast<int>(std::floor(std::log10(target / product)));
      for (int e = k - 1; e <= k + 2; ++e) {
        std::int64_t m = std::int64_t{r} * c;
        int x = e;
        while (m % 10 == 0) {
          m /= 10;
          ++x;
        }
        const long double v = m * std::pow(10.0L, x);
        if (v < target / 20 || v > target * 20) continue;
        products[{m, x}] = std::fabs(target / v - 1);
      }
    }
  }
  std::vector<std::pair<long double, std::pair<std::int64_t, int>>> sorted;
  for (const auto& [key, error] : products) sorted.push_back({error, key});
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::pair<std::int64_t, int>> best;
  for (std::size_t i = 0; i < n && i < sorted.size(); ++i) best.push_back(sorted[i].second);
  return best;
}

std::pair<std::int64_t, int> ProductOf(const Row& row) {
  // mantissa * 10^exponent from the components' texts: exact, not through doubles.
  const auto decimal = [](const Component& c, Kind kind) {
    std::string digits;
    int exponent = UnitExponent(kind, c.unit);
    const auto point = c.text.find('.');
    for (char ch : c.text) {
      if (ch != '.') digits += ch;
    }
    if (point != std::string::npos) exponent -= static_cast<int>(c.text.size() - point - 1);
    return std::pair{std::stoll(digits), exponent};
  };
  const auto [rm, re] = decimal(row.r, Kind::Resistance);
  const auto [cm, ce] = decimal(row.c, Kind::Capacitance);
  std::int64_t m = rm * cm;
  int e = re + ce;
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  return {m, e};
}

TEST(Solve, PairSearchFindsTheBestProductsOfAllPairs) {
  for (const char* series : {"E6", "E24", "E96"}) {
    for (const double f : {0.5, 1.0, 159.2, 1000.0, 2222.0, 47000.0, 3.3e6}) {
      PlainCalculator calculator;
      const Question q = Search(f, series, series);
      const Answer a = Solve(calculator, q);
      ASSERT_EQ(a.rows.size(), 5u);
      std::vector<std::pair<std::int64_t, int>> got;
      for (const Row& row : a.rows) got.push_back(ProductOf(row));
      std::vector<std::pair<std::int64_t, int>> want = BruteForce(q, 5);
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << series << " " << f;
    }
  }
}

TEST(Solve, PairSearchMarksProductsThatFitNowhere) {
  PlainCalculator calculator;
  const Answer found = Solve(calculator, Search(1e7, "E24", "E12"));
  ASSERT_FALSE(found.rows.empty());
  EXPECT_TRUE(found.anyOutside);
  EXPECT_FALSE(found.rows[0].preferred);
  EXPECT_EQ(found.rows[0].r.text + " " + found.rows[0].c.text, "160 100");  // 160 ohms, 100 pF
}

// Without a capacitor type no capacitor above 10 µF is taken while R up to 1 MΩ avoids one; where
// none does, the rows say they need an electrolytic.
TEST(Solve, PairSearchWidensRBeforeAPolarCapacitor) {
  PlainCalculator calculator;
  const struct {
    double f;
    bool electrolytic;
  } rows[] = {{0.5, false}, {0.2, false}, {0.02, true}, {0.001, true}};
  for (const auto& row : rows) {
    const Answer a = Solve(calculator, Search(row.f, "E24", "E12"));
    ASSERT_EQ(a.rows.size(), 5u) << row.f;
    for (const Row& r : a.rows) {
      EXPECT_EQ(r.electrolytic, row.electrolytic) << row.f << " " << r.r.text << " " << r.c.text;
      EXPECT_EQ(r.c.value > NonPolarMaxC, row.electrolytic) << row.f;
      if (!row.electrolytic) {
        EXPECT_LE(r.r.value, WidenedRHigh * (1 + 1e-12)) << row.f;
      }
    }
  }
}

// A combined part: its value is what its parts make, the window is given that value, and it is
// never further from the target than the nearest single value.
// A type gives the part to be found its series and tolerance, and the rows their band; the part
// given keeps the question's series and has neither a type nor a second value.
TEST(Solve, PartTypesMakeTheQuestion) {
  Question q = Search(1000, "E24", "E12");
  q.c = Component{"100", 1, 1e-7};
  q.rType = PartTypeNamed("metal");
  q.cType = PartTypeNamed("x7r");
  q.cCombine = true;
  ApplyPartTypes(q);
  EXPECT_EQ(q.rSeries.name, "E96");
  EXPECT_EQ(q.tolR, PartTypeNamed("metal")->tolerance());
  EXPECT_FALSE(q.cType.has_value());
  EXPECT_FALSE(q.cCombine);
  EXPECT_EQ(q.cSeries.name, "E12");
  EXPECT_EQ(q.tolC, 0);
  EXPECT_TRUE(q.tolerance);

  Question plain = Search(1000, "E24", "E12");
  ApplyPartTypes(plain);
  EXPECT_EQ(plain.rSeries.name, "E24");
  EXPECT_FALSE(plain.tolerance);
}

TEST(Solve, CombinedPartIsItsPartsJoined) {
  PlainCalculator calculator;
  const struct {
    double f;
    bool foundR;
    Decimal given;
    const char* series;
  } rows[] = {{1000, true, {10, -8}, "E24"},
              {1000, true, {10, -8}, "E96"},
              {50, false, {47, 2}, "E12"},
              {12345, false, {10, 2}, "E6"},
              {0.7, true, {10, -7}, "E12"}};
  for (const auto& row : rows) {
    Question q = Search(row.f, row.series, row.series);
    (row.foundR ? q.c : q.r) =
        ComponentOf(row.foundR ? Kind::Capacitance : Kind::Resistance, row.given);
    (row.foundR ? q.rCombine : q.cCombine) = true;
    q.tolR = q.tolC = Extended(5) / 100;
    q.tolerance = true;
    const Answer a = Solve(calculator, q);
    ASSERT_EQ(a.rows.size(), 4u) << row.f;
    const Row& combined = a.rows[3];
    EXPECT_EQ(combined.role, Row::Role::Combination);
    const Combined& parts = row.foundR ? combined.rParts : combined.cParts;
    const Component& part = row.foundR ? combined.r : combined.c;
    const double a1 = parts.first.value, b1 = parts.second.value;
    if (parts.join != Join::None) {
      EXPECT_GE(a1, b1);
      EXPECT_TRUE(row.foundR || parts.join == Join::Parallel);
      const double joined = parts.join == Join::Series ? a1 + b1 : a1 * b1 / (a1 + b1);
      EXPECT_NEAR(part.value / joined, 1, 1e-14) << row.f;
    }
    EXPECT_LE(std::abs(combined.deviation),
              std::min(std::abs(a.rows[1].deviation), std::abs(a.rows[2].deviation)) + 1e-12);
    const Band band = ToleranceBand(combined.r.value, combined.c.value, q.tolR, q.tolC, {});
    EXPECT_EQ(combined.bandLow, StoreDouble(band.low));
    EXPECT_EQ(combined.bandHigh, StoreDouble(band.high));
  }
}

// Designs to a tolerance: every design fits at its four corners, inside its types' values, the
// cheapest first; where none fits, the closest one alone.
TEST(Solve, DesignsKeepTheirCornersCheapestFirst) {
  PlainCalculator calculator;
  for (const double percent : {3.0, 12.0, 25.0}) {
    Question q = Search(1000, "E24", "E12");
    q.within = Extended(percent) / 100;
    const Answer a = Solve(calculator, q);
    ASSERT_FALSE(a.designs.empty()) << percent;
    int cost = 0;
    for (const Design& d : a.designs) {
      ASSERT_TRUE(d.rType && d.cType);
      EXPECT_TRUE(d.fits);
      EXPECT_GE(d.rType->costRank + d.cType->costRank, cost);
      cost = d.rType->costRank + d.cType->costRank;
      EXPECT_TRUE(InRange(d.pair.r.value, d.rType->low, d.rType->high));
      EXPECT_TRUE(InRange(d.pair.c.value, d.cType->low, d.cType->high));
      for (const Extended r : {1 - d.rType->tolerance(), 1 + d.rType->tolerance()}) {
        for (const Extended c : {1 - d.cType->tolerance(), 1 + d.cType->tolerance()}) {
          const double f =
              StoreDouble(CutoffOfTau(Extended(d.pair.r.value) * r * d.pair.c.value * c));
          EXPECT_LE(std::abs(f / 1000 - 1), percent / 100 + 1e-12)
              << d.rType->name << " " << d.cType->name << " " << percent;
        }
      }
    }
  }
  Question q = Search(1000, "E24", "E12");
  q.within = Extended(1) / 1000;
  const Answer none = Solve(calculator, q);
  ASSERT_EQ(none.designs.size(), 1u);
  EXPECT_FALSE(none.designs[0].fits);
  EXPECT_GT(none.designs[0].worstDeviation, 0.001);
}

}  // namespace
}  // namespace rcf::design
