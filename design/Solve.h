// Solving the window's formula f = 1 / (R * C * 3.14 * 2) for a missing component, the standard
// values around the answer, and the search for standard pairs.
#pragma once

#include <utility>
#include <vector>

#include "design/Components.h"
#include "design/ESeries.h"
#include "design/Pair.h"

namespace rcf::design {

// Limits in ohms, farads and hertz. Three decimals of the frequency text show 0.001 Hz; the
// component limits are three decades beyond the smallest and largest unit of each list.
inline constexpr long double MinR = 1e-3L, MaxR = 1e9L;
inline constexpr long double MinC = 1e-15L, MaxC = 1.0L;
inline constexpr long double MinF = 1e-3L, MaxF = 1e9L;
// Whether x lies within [low, high]; a limit typed exactly may read a hair beyond it.
bool InRange(long double x, long double low, long double high);

// A pair as the window computes it, with the relative error of its frequency against the target.
struct Row {
  Component r, c;
  Results results;
  double error = 0;  // (f - target) / target; HUGE_VAL where the window failed
};
Row Evaluate(PairCalculator& calculator, const Component& r, const Component& c, double target);

// The other component for the frequency, from the window's formula turned round.
long double Partner(double frequency, long double given);
// The exact value as the window is given it: 15 digits in the unit it reads best in.
Component ExactComponent(Kind kind, long double value);

// The standard values of a series just below and just above x (ohms or farads) in x's decade;
// "above" may be the first value of the next decade.
std::pair<Decimal, Decimal> Neighbours(const ESeries& series, long double x);

// What the pair search looks for: the series of each part, and the range a designer prefers for
// the resistor (a load for an op-amp, small against an input's impedance) and the smallest
// capacitor that stray capacitance does not swamp.
struct PairSearch {
  ESeries rSeries, cSeries;
  long double rLow = 1e3L, rHigh = 1e5L;  // ohms
  long double cLow = 1e-10L;              // farads
  std::size_t count = 5;
};

// One R * C product among the best: the pair shown for it, and whether that pair lies in the
// preferred ranges (when no scaling of the product does, the nearest is shown).
struct Pair {
  Row row;
  bool preferred = true;
};

// One row per distinct R * C product, best error first; each product is shown as the pair with
// R in the preferred range and C at least its least, R nearest the middle of its range on a log
// scale.
std::vector<Pair> SearchPairs(PairCalculator& calculator, double frequency,
                              const PairSearch& search);

}  // namespace rcf::design
