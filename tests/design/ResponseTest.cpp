// The physical response: gain, phase and group delay at a frequency, the charge at a time and the
// time to a charge, against the complex response worked out independently in Python.
#include <gtest/gtest.h>

#include <cmath>

#include "design/Response.h"

namespace rcf::design {
namespace {

TEST(Response, GainPhaseAndGroupDelay) {
  constexpr FilterKind Low = FilterKind::LowPass, High = FilterKind::HighPass;
  const struct {
    double tau, gain;
    FilterKind filter;
    double frequency, db, degrees, delay;
  } rows[] = {
      {1e-3, 1, Low, 50, -0.40877560788352135, -17.44059449051187, 0.0009101698376462754},
      // At the physical corner 1 / (2π τ): -3.0103 dB and -45°.
      {1e-3, 1, Low, 159.15494309189532, -3.0102999566398116, -45, 0.0005},
      {1.50909090909e-3, 0.6, High, 50, -11.800200576967374, 64.63460894311552,
       0.0012321463454787204},
      {1e-3, 1, High, 1e4, -0.0010999414705602853, 0.9118136696138297, 2.5323881296515994e-07},
      {2.2e-3, 0.819672131147541, Low, 1e3, -24.56191726908978, -85.86225078882231,
       1.1453826896423711e-05},
  };
  for (const auto& r : rows) {
    const Readout got = ResponseAt(r.tau, r.gain, r.filter, r.frequency);
    EXPECT_NEAR(got.gainDb, r.db, 1e-9) << r.frequency;
    EXPECT_NEAR(got.phaseDeg, r.degrees, 1e-9) << r.frequency;
    EXPECT_NEAR(got.groupDelay / r.delay, 1, 1e-12) << r.frequency;
  }
}

TEST(Response, ChargeAndTimeToCharge) {
  EXPECT_NEAR(ChargeAt(1e-3, 1e-3), 0.6321205588285577, 1e-15);
  EXPECT_NEAR(ChargeAt(2e-3, 1e-3), 0.3934693402873666, 1e-15);
  EXPECT_EQ(ChargeAt(1e-3, 0), 0);
  // 99 % is 4.6 τ; 63 % a little under τ.
  EXPECT_NEAR(TimeToCharge(1e-3, 0.99), 0.004605170185988092, 1e-17);
  EXPECT_NEAR(TimeToCharge(1e-3, 0.63), 0.000994252273343867, 1e-17);
  EXPECT_EQ(TimeToCharge(1e-3, 0), 0);
  // The one is the other's inverse.
  EXPECT_NEAR(ChargeAt(4.7e-5, TimeToCharge(4.7e-5, 0.95)), 0.95, 1e-14);
}

TEST(Response, RoundedAsShown) {
  const struct {
    double x;
    int places;
    bool significant;
    double want;
  } rows[] = {
      {-11.800200576967374, 2, false, -11.8},
      {64.63460894311552, 2, false, 64.63},
      {-0.004, 2, false, 0},  // no negative zero
      {0.48449999999, 4, false, 0.4845},
      {0.0012321463454787204, 4, true, 0.001232},
      {2.5323881296515994e-07, 4, true, 2.532e-07},
      {0.004605170185988092, 4, true, 0.004605},
      {99995, 4, true, 1e5},
  };
  for (const auto& r : rows) {
    const double got =
        r.significant ? RoundedSignificant(r.x, r.places) : RoundedDecimals(r.x, r.places);
    EXPECT_EQ(got, r.want) << r.x;
    EXPECT_FALSE(std::signbit(got) && got == 0) << r.x;
  }
}

}  // namespace
}  // namespace rcf::design
