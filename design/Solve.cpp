// The window's formula turned round, the standard neighbours of a value and the pair search.
#include "design/Solve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

constexpr long double Slack = 1e-12L;
constexpr long double Ulps = 4 * std::numeric_limits<double>::epsilon();

// Standard values the pair search may build from: R from 1 ohm to 100 megohms, C from 1 pF to
// 10 mF. Every product the frequency range needs has a scaling within them.
constexpr long double SearchRMin = 1, SearchRMax = 1e8L;
constexpr long double SearchCMin = 1e-12L, SearchCMax = 1e-2L;
// More products than listed go to the window's arithmetic, whose last bit may reorder neighbours.
constexpr std::size_t Margin = 5;

// R * C as a reduced decimal: equal keys are equal products.
struct ProductKey {
  std::int64_t mantissa = 0;
  int exponent = 0;
  auto operator<=>(const ProductKey&) const = default;
};

ProductKey Reduced(std::int64_t m, int e) {
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  return {m, e};
}

// A product near the target, built from one mantissa of each series.
struct Candidate {
  long double error = 0;  // |f / target - 1|, from the reduced product
  ProductKey key;
  std::int16_t r = 0, c = 0;  // the mantissas
};

// How far a pair lies outside the preferred ranges, in decades, and how far its R lies from the
// middle of its range: the pair with the smaller (outside, off-centre) is shown.
std::pair<long double, long double> Fit(const PairSearch& s, long double r, long double c) {
  const long double lr = std::log10(r), lc = std::log10(c);
  const long double lo = std::log10(s.rLow), hi = std::log10(s.rHigh), cl = std::log10(s.cLow);
  const long double outside =
      std::max(0.0L, lo - lr) + std::max(0.0L, lr - hi) + std::max(0.0L, cl - lc);
  return {outside, std::fabs(lr - (lo + hi) / 2)};
}

// Whether a fit is better than the best so far; sums of logarithms that are equal in exact
// arithmetic (470 ohms with 33 pF against 330 ohms with 47 pF) count as equal, and then the
// smaller resistor wins.
bool Better(std::pair<long double, long double> fit, long double r,
            std::pair<long double, long double> best, long double bestR) {
  constexpr long double Equal = 1e-9L;
  if (std::fabs(fit.first - best.first) > Equal) return fit.first < best.first;
  if (std::fabs(fit.second - best.second) > Equal) return fit.second < best.second;
  return r < bestR;
}

// The pair shown for a product, from every pair of mantissas that forms it.
Pair Choose(const PairSearch& s, ProductKey key, std::span<const Candidate> forms) {
  Decimal bestR, bestC;
  std::pair<long double, long double> best{HUGE_VALL, HUGE_VALL};
  for (const Candidate& f : forms) {
    // r * 10^x * c * 10^y is the product when x + y makes up the decades r * c lacks.
    const ProductKey own = Reduced(std::int64_t{f.r} * f.c, 0);
    const int decades = key.exponent - own.exponent;
    for (int x = -4; x <= 9; ++x) {
      const Decimal r{f.r, x}, c{f.c, decades - x};
      const long double rv = r.value(), cv = c.value();
      if (!InRange(rv, SearchRMin, SearchRMax) || !InRange(cv, SearchCMin, SearchCMax)) continue;
      const auto fit = Fit(s, rv, cv);
      if (Better(fit, rv, best, bestR.value())) {
        best = fit;
        bestR = r;
        bestC = c;
      }
    }
  }
  Pair p;
  p.preferred = best.first < 1e-9L;
  p.row.r = ComponentOf(Kind::Resistance, bestR);
  p.row.c = ComponentOf(Kind::Capacitance, bestC);
  return p;
}

}  // namespace

bool InRange(long double x, long double low, long double high) {
  return x >= low * (1 - Slack) && x <= high * (1 + Slack);
}

Row Evaluate(PairCalculator& calculator, const Component& r, const Component& c, double target) {
  Row row{r, c, calculator.Compute(r, c), 0};
  row.error = row.results.failed() ? HUGE_VAL : (row.results.frequencyValue - target) / target;
  return row;
}

long double Partner(double frequency, long double given) {
  return 1 / (frequency * given * 3.14L * 2);
}

Component ExactComponent(Kind kind, long double value) {
  Component c;
  c.unit = UnitFor(kind, value);
  c.text = RealToText(static_cast<double>(ScaleDown(value, UnitExponent(kind, c.unit))));
  // A value a hair below a unit's step reads as the step in 15 digits ("1000" ohms): the next
  // unit shows it as "1".
  const int up = UnitFor(kind, ScaleDown(TextToReal(c.text), -UnitExponent(kind, c.unit)));
  if (up != c.unit) {
    c.unit = up;
    c.text = RealToText(static_cast<double>(ScaleDown(value, UnitExponent(kind, c.unit))));
  }
  c.value = static_cast<double>(value);
  return c;
}

std::pair<Decimal, Decimal> Neighbours(const ESeries& series, long double x) {
  int decade = static_cast<int>(std::floor(std::log10(x)));
  while (ScaleDown(x, decade) < 1) --decade;  // log10 may land one off near a power of ten
  while (ScaleDown(x, decade + 1) >= 1) ++decade;
  const int exponent = decade - series.digits + 1;
  const long double y = ScaleDown(x, exponent);  // 10..99.99 or 100..999.9
  Decimal below{series.values.front(), exponent};
  Decimal above{series.values.front(), exponent + 1};
  // The exact value comes out of double arithmetic: one a few ulps off a standard value is that
  // value, both below and above.
  const long double low = y * (1 - Ulps), high = y * (1 + Ulps);
  for (const std::int16_t v : series.values) {
    if (v <= high) below.mantissa = v;
  }
  for (auto it = series.values.rbegin(); it != series.values.rend(); ++it) {
    if (*it >= low) above = {*it, exponent};
  }
  if (high >= series.values.front() * 10) below = above;  // a hair below the next decade
  return {below, above};
}

std::vector<Pair> SearchPairs(PairCalculator& calculator, double frequency,
                              const PairSearch& search) {
  const long double target = Partner(frequency, 1);  // R * C in seconds
  std::vector<Candidate> candidates;
  candidates.reserve(search.rSeries.values.size() * search.cSeries.values.size() * 2);
  for (const std::int16_t r : search.rSeries.values) {
    for (const std::int16_t c : search.cSeries.values) {
      const std::int64_t m = std::int64_t{r} * c;
      // The decades of r * c just below and just above the target.
      int k = static_cast<int>(std::floor(std::log10(target / m)));
      while (ScaleDown(m, -k) > target) --k;
      while (ScaleDown(m, -(k + 1)) <= target) ++k;
      for (const int e : {k, k + 1}) {
        const ProductKey key = Reduced(m, e);
        const long double value = ScaleDown(key.mantissa, -key.exponent);
        candidates.push_back({std::fabs(target / value - 1), key, r, c});
      }
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.error != b.error) return a.error < b.error;
    return a.key < b.key;
  });
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < candidates.size() && pairs.size() < search.count + Margin;) {
    std::size_t j = i;
    while (j < candidates.size() && candidates[j].key == candidates[i].key) ++j;
    Pair p =
        Choose(search, candidates[i].key, std::span<const Candidate>(candidates).subspan(i, j - i));
    p.row = Evaluate(calculator, p.row.r, p.row.c, frequency);
    if (!p.row.results.failed()) pairs.push_back(p);
    i = j;
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return std::fabs(a.row.error) < std::fabs(b.row.error);
  });
  if (pairs.size() > search.count) pairs.resize(search.count);
  return pairs;
}

}  // namespace rcf::design
