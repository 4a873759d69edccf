// The E-series tables: the published values, checked against 10^(i/n) and against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "design/ESeries.h"

namespace rcf::design {
namespace {

// Where the published tables differ from 10^(i/n) rounded to the series' digits.
const std::map<std::string, std::map<int, int>> Exceptions = {
    {"E6", {{3, 33}, {4, 47}}},
    {"E12", {{5, 27}, {6, 33}, {7, 39}, {8, 47}, {11, 82}}},
    {"E24", {{10, 27}, {11, 30}, {12, 33}, {13, 36}, {14, 39}, {15, 43}, {16, 47}, {22, 82}}},
    {"E48", {}},
    {"E96", {}},
    {"E192", {{185, 920}}},
};

TEST(ESeries, TablesAreThePublishedOnes) {
  ASSERT_EQ(AllSeries().size(), 6u);
  for (const ESeries& s : AllSeries()) {
    const int n = std::stoi(std::string(s.name.substr(1)));
    ASSERT_EQ(static_cast<int>(s.values.size()), n) << s.name;
    std::map<int, int> differ;
    for (int i = 0; i < n; ++i) {
      const double rounded = std::round(std::pow(10.0, i / double(n) + s.digits - 1));
      if (s.values[i] != rounded) differ[i] = s.values[i];
      if (i > 0) {
        EXPECT_LT(s.values[i - 1], s.values[i]) << s.name << " at " << i;
      }
    }
    EXPECT_EQ(differ, Exceptions.at(std::string(s.name))) << s.name;
  }
}

TEST(ESeries, EachSeriesIsEveryOtherValueOfTheNext) {
  for (const auto& [coarse, fine] :
       {std::pair{"E6", "E12"}, {"E12", "E24"}, {"E48", "E96"}, {"E96", "E192"}}) {
    const auto c = SeriesNamed(coarse), f = SeriesNamed(fine);
    ASSERT_TRUE(c && f);
    for (std::size_t i = 0; i < c->values.size(); ++i) {
      EXPECT_EQ(c->values[i], f->values[2 * i]) << coarse << " at " << i;
    }
  }
}

TEST(ESeries, NamesInAnyCase) {
  EXPECT_EQ(SeriesNamed("e192")->name, "E192");
  EXPECT_EQ(SeriesNamed("E24")->values[10], 27);
  EXPECT_FALSE(SeriesNamed("E7"));
  EXPECT_FALSE(SeriesNamed(""));
}

}  // namespace
}  // namespace rcf::design
