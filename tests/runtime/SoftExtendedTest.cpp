// The software extended format: a few values known to the bit on every machine, and on x86 every
// operation against the hardware, on the edges of the format and on random operands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "runtime/SoftExtended.h"
#include "tests/runtime/ExtendedOracle.h"

namespace rcf {
namespace {

struct Fields {
  std::uint16_t se;
  std::uint64_t sig;
  bool operator==(const Fields&) const = default;
};
Fields Of(SoftExtended x) { return {x.SignExponent(), x.Significand()}; }
void PrintTo(const Fields& f, std::ostream* os) { *os << std::hex << f.se << ":" << f.sig; }

constexpr std::uint64_t Lead = std::uint64_t{1} << 63;

TEST(SoftExtended, KnownValues) {
  const SoftExtended one = 1, two = 2, three = 3;
  const SoftExtended largest = SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0});
  const SoftExtended smallestNormal = SoftExtended::FromBits(0x0001, Lead);
  const SoftExtended smallestDenormal = SoftExtended::FromBits(0x0000, 1);
  const struct {
    const char* what;
    SoftExtended value;
    Fields expected;
  } rows[] = {
      {"1", one, {0x3FFF, Lead}},
      {"-2", -two, {0xC000, Lead}},
      {"1/3, rounded up", one / three, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
      {"2/3, rounded up", two / three, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
      {"sqrt 2, rounded down", Sqrt(two), {0x3FFF, 0xB504F333F9DE6484}},
      {"the double 0.1", SoftExtended(0.1), {0x3FFB, 0xCCCCCCCCCCCCD000}},
      {"the smallest double denormal", SoftExtended(0x1p-1074), {0x3BCD, Lead}},
      {"2^64 - 1 rounds to 2^64", SoftExtended(~std::uint64_t{0}) + one, {0x403F, Lead}},
      {"INT64_MIN", SoftExtended(INT64_MIN), {0xC03E, Lead}},
      {"1 + 2^-64 ties to even", one + SoftExtended::Scaled(false, 1, -64), {0x3FFF, Lead}},
      {"1 + 3 × 2^-65 rounds up", one + SoftExtended::Scaled(false, 3, -65), {0x3FFF, Lead | 1}},
      {"x - x is +0", three - three, {0x0000, 0}},
      {"-0 + -0 is -0", -SoftExtended(0) + -SoftExtended(0), {0x8000, 0}},
      {"largest × 2 overflows", largest * two, {0x7FFF, Lead}},
      {"smallest normal / 2 is denormal", smallestNormal / two, {0x0000, Lead >> 1}},
      {"smallest denormal / 2 ties to 0", smallestDenormal / two, {0x0000, 0}},
      {"3 × smallest denormal / 2 ties to 2", smallestDenormal * three / two, {0x0000, 2}},
      {"trunc -2.5", Trunc(SoftExtended(-2.5)), {0xC000, Lead}},
      {"nearbyint 2.5 to even", NearbyInt(SoftExtended(2.5)), {0x4000, Lead}},
      {"nearbyint -0.5 is -0", NearbyInt(SoftExtended(-0.5)), {0x8000, 0}},
  };
  for (const auto& row : rows) EXPECT_EQ(Of(row.value), row.expected) << row.what;
}

TEST(SoftExtended, ToDouble) {
  const struct {
    const char* what;
    SoftExtended value;
    double expected;
  } rows[] = {
      {"1/3", SoftExtended(1) / 3, 1.0 / 3},
      {"1 + 2^-53 ties to even", SoftExtended(1) + SoftExtended::Scaled(false, 1, -53), 1.0},
      {"1 + 3 × 2^-54 rounds up", SoftExtended(1) + SoftExtended::Scaled(false, 3, -54),
       1 + 0x1p-52},
      {"a denormal, rounded", SoftExtended::Scaled(false, 3, -1076), 0x1p-1074},
      {"half the smallest denormal ties to 0", SoftExtended::Scaled(false, 1, -1075), 0.0},
      {"beyond doubles", SoftExtended::Scaled(false, 1, 1024), HUGE_VAL},
      {"largest double", SoftExtended(1.7976931348623157e308), 1.7976931348623157e308},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(static_cast<double>(row.value), row.expected) << row.what;
  }
}

// The library's functions may differ in the last place between machines, but not more, also
// for arguments beyond the double range (where a machine's long double functions may be double).
TEST(SoftExtended, LogarithmBeyondTheDoubles) {
  const SoftExtended largest = 1.7976931348623157e308;
  const struct {
    const char* what;
    SoftExtended x;
    double expected;
  } rows[] = {
      {"ln(2 × largest double)", largest * 2, 710.47586007394394},
      {"ln(2^16000)", SoftExtended::Scaled(false, 1, 16000), 11090.354888959125},
      {"ln(2^-16400)", SoftExtended::Scaled(false, 1, -16400), -11367.613761183103},
      {"ln 10", SoftExtended(10), 2.302585092994046},
  };
  for (const auto& row : rows) {
    EXPECT_NEAR(static_cast<double>(Log(row.x)), row.expected, 4e-16 * std::fabs(row.expected))
        << row.what;
  }
}

#ifdef RCF_HARDWARE_ORACLE
using oracle::Compare;
using oracle::Op;
using oracle::Operand;

std::vector<Operand> EdgeOperands() {
  std::vector<Operand> edges;
  const std::uint64_t patterns[] = {Lead,
                                    Lead | 1,
                                    ~std::uint64_t{0},
                                    Lead | (Lead >> 1),
                                    0xC000000000000001,
                                    0xAAAAAAAAAAAAAAAB,
                                    Lead | 0x400,  // exactly half a double's last place
                                    Lead | 0x3FF,
                                    Lead | 0x401};
  const int exponents[] = {0,     1,         2,          63,     64,    16383 - 1,
                           16383, 16383 + 1, 16383 + 63, 0x7FFD, 0x7FFE};
  for (const std::uint16_t sign : {0, 0x8000}) {
    for (const int e : exponents) {
      for (const std::uint64_t p : patterns) {
        edges.push_back(oracle::Canonical({static_cast<std::uint16_t>(sign | e), p}));
      }
    }
    edges.push_back({sign, 0});                                          // zero
    edges.push_back({sign, 1});                                          // the smallest denormal
    edges.push_back({sign, Lead - 1});                                   // the largest denormal
    edges.push_back({static_cast<std::uint16_t>(sign | 0x7FFF), Lead});  // infinity
    edges.push_back({static_cast<std::uint16_t>(sign | 0x7FFF), Lead | (Lead >> 1)});  // NaN
  }
  return edges;
}

TEST(SoftExtended, AgreesWithHardwareOnEdges) {
  const std::vector<Operand> edges = EdgeOperands();
  int differences = 0;
  for (int op = 0; op < static_cast<int>(Op::Count); ++op) {
    for (const Operand& a : edges) {
      for (const Operand& b : edges) {
        const std::string diff = Compare(static_cast<Op>(op), a, b);
        if (!diff.empty() && ++differences <= 20) ADD_FAILURE() << diff;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(SoftExtended, AgreesWithHardwareOnRandomOperands) {
  std::mt19937_64 random(20261216);
  int differences = 0;
  for (int i = 0; i < 40000; ++i) {
    const Operand a = oracle::RandomOperand(random);
    const Operand b = oracle::RandomOperand(random, &a);
    for (int op = 0; op < static_cast<int>(Op::Count); ++op) {
      const std::string diff = Compare(static_cast<Op>(op), a, b);
      if (!diff.empty() && ++differences <= 20) ADD_FAILURE() << diff;
    }
  }
  EXPECT_EQ(differences, 0);
}
#endif

}  // namespace
}  // namespace rcf
