// Loading and tolerance: the loaded cut-off, the DC gain, the R that still gives a frequency under
// a load, and the range over the tolerances' corners, against values worked out in exact fractions.
#include <gtest/gtest.h>

#include <cmath>

#include "design/Circuit.h"

namespace rcf::design {
namespace {

// Relative comparison: the values are worked out in exact fractions to more digits than they are
// shown.
void ExpectNear(Extended got, long double want, const char* what) {
  const double g = static_cast<double>(got);
  EXPECT_NEAR(static_cast<double>(g / want), 1.0, 1e-9) << what << ": " << g;
}

// A load of HUGE_VALL is none.
Loading L(long double source, long double load) {
  Loading l{static_cast<double>(source), {}};
  if (!std::isinf(load)) l.load = static_cast<double>(load);
  return l;
}

TEST(Circuit, LoadedCutoffAndGain) {
  const struct {
    long double r, c, source, load, frequency, gain;
  } rows[] = {
      {1600, 1e-7, 0, HUGE_VALL, 995.222929936306L, 1},
      {1600, 1e-7, 600, 10000, 883.034163288941L, 0.819672131147541L},
      {1000, 1e-6L, 0, 1000, 318.471337579618L, 0.5L},
      {1000, 1e-6L, 1000, HUGE_VALL, 79.6178343949045L, 1},
  };
  for (const auto& r : rows) {
    const Loading l = L(r.source, r.load);
    ExpectNear(Cutoff(static_cast<double>(r.r), static_cast<double>(r.c), l), r.frequency,
               "cut-off");
    ExpectNear(DcGain(static_cast<double>(r.r), l), r.gain, "gain");
  }
}

TEST(Circuit, ResistanceForAFrequencyUnderALoad) {
  // 1 kHz with 100 nF needs 1592.357 ohms seen by C.
  const struct {
    long double source, load;
    long double r;  // 0: none can
  } rows[] = {
      {0, HUGE_VALL, 1592.35668789809L},
      {0, 10000, 1893.93939393939L},
      {50, 47000, 1598.19750315612L},
      {0, 1500, 0},          // the load alone is below what C must see
      {2000, HUGE_VALL, 0},  // the source alone is above it
  };
  for (const auto& r : rows) {
    const auto found = ResistanceFor(1000, 1e-7, L(r.source, r.load));
    if (r.r == 0) {
      EXPECT_FALSE(found) << double(r.source) << " " << double(r.load);
    } else {
      ASSERT_TRUE(found);
      ExpectNear(*found, r.r, "R");
      ExpectNear(Cutoff(*found, 1e-7, L(r.source, r.load)), 1000, "back to 1 kHz");
    }
  }
  ExpectNear(CapacitanceFor(1000, 1600, L(0, 10000)), 1.15445859872611e-7, "C");
}

TEST(Circuit, ToleranceBandOverTheCorners) {
  const Band b = ToleranceBand(1600, 1e-7, 0.05, 0.10, Loading{});
  ExpectNear(b.low, 861.664874403728L, "low");
  ExpectNear(b.high, 1164.00342682609L, "high");
  const Band none = ToleranceBand(1600, 1e-7, 0, 0, Loading{});
  EXPECT_EQ(none.low, none.high);
}

}  // namespace
}  // namespace rcf::design
