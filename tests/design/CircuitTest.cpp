// Loading and tolerance: the loaded cut-off, the DC gain, the R that still gives a frequency under
// a load, and the range over the tolerances' corners, against values worked out in exact fractions.
#include <gtest/gtest.h>

#include "design/Circuit.h"

namespace rcf::design {
namespace {

// Relative comparison: the values are worked out in exact fractions to more digits than they are
// shown.
void ExpectNear(long double got, long double want, const char* what) {
  EXPECT_NEAR(static_cast<double>(got / want), 1.0, 1e-9) << what << ": " << double(got);
}

TEST(Circuit, LoadedCutoffAndGain) {
  const struct {
    long double r, c, source, load, frequency, gain;
  } rows[] = {
      {1600, 1e-7L, 0, HUGE_VALL, 995.222929936306L, 1},
      {1600, 1e-7L, 600, 10000, 883.034163288941L, 0.819672131147541L},
      {1000, 1e-6L, 0, 1000, 318.471337579618L, 0.5L},
      {1000, 1e-6L, 1000, HUGE_VALL, 79.6178343949045L, 1},
  };
  for (const auto& r : rows) {
    const Loading l{r.source, r.load};
    ExpectNear(Cutoff(r.r, r.c, l), r.frequency, "cut-off");
    ExpectNear(DcGain(r.r, l), r.gain, "gain");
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
    const auto found = ResistanceFor(1000, 1e-7L, Loading{r.source, r.load});
    if (r.r == 0) {
      EXPECT_FALSE(found) << double(r.source) << " " << double(r.load);
    } else {
      ASSERT_TRUE(found);
      ExpectNear(*found, r.r, "R");
      ExpectNear(Cutoff(*found, 1e-7L, Loading{r.source, r.load}), 1000, "back to 1 kHz");
    }
  }
  ExpectNear(CapacitanceFor(1000, 1600, Loading{0, 10000}), 1.15445859872611e-7L, "C");
}

TEST(Circuit, ToleranceBandOverTheCorners) {
  const Band b = ToleranceBand(1600, 1e-7L, 0.05L, 0.10L, Loading{});
  ExpectNear(b.low, 861.664874403728L, "low");
  ExpectNear(b.high, 1164.00342682609L, "high");
  const Band none = ToleranceBand(1600, 1e-7L, 0, 0, Loading{});
  EXPECT_EQ(none.low, none.high);
}

}  // namespace
}  // namespace rcf::design
