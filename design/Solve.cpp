// The window's formula turned round, the standard neighbours of a value and the pair search.
#include "design/Solve.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

constexpr long double Slack = 1e-12L;

// Search ranges of the pair search, as decades: R 10^1..10^7 ohms, C 10^-11..10^-4 farads.
constexpr int SearchRLow = 1, SearchRHigh = 7;
constexpr int SearchCLow = -11, SearchCHigh = -4;
// Standard values tried on each side of the exact resistance for each capacitor: enough that
// every pair among the best five is tried, since a value further out is worse than the ones
// between it and the exact value.
constexpr int Candidates = 5;
constexpr std::size_t Listed = 5;

// Every value of the series from 10^low to 10^high inclusive, ascending.
std::vector<Decimal> SeriesRange(const ESeries& series, int low, int high) {
  std::vector<Decimal> out;
  for (int decade = low; decade < high; ++decade) {
    for (const std::int16_t v : series.values) out.push_back({v, decade - series.digits + 1});
  }
  out.push_back({series.values.front(), high - series.digits + 1});
  return out;
}

// R * C as a reduced decimal: equal keys are equal products.
std::pair<std::int64_t, int> ProductKey(Decimal r, Decimal c) {
  std::int64_t m = r.mantissa * c.mantissa;
  int e = r.exponent + c.exponent;
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  return {m, e};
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
  for (const std::int16_t v : series.values) {
    if (v <= y) below.mantissa = v;
  }
  for (auto it = series.values.rbegin(); it != series.values.rend(); ++it) {
    if (*it >= y) above = {*it, exponent};
  }
  return {below, above};
}

std::vector<Row> SearchPairs(PairCalculator& calculator, const ESeries& series, double frequency) {
  const std::vector<Decimal> rs = SeriesRange(series, SearchRLow, SearchRHigh);
  const std::vector<Decimal> cs = SeriesRange(series, SearchCLow, SearchCHigh);
  struct Tried {
    Row row;
    Decimal r, c;
    double key = 0;
  };
  std::vector<Tried> tried;
  for (const Decimal& c : cs) {
    const long double exact = Partner(frequency, c.value());
    const auto first = std::lower_bound(rs.begin(), rs.end(), exact,
                                        [](Decimal d, long double x) { return d.value() < x; });
    const auto from = first - std::min<std::ptrdiff_t>(Candidates, first - rs.begin());
    const auto to = first + std::min<std::ptrdiff_t>(Candidates, rs.end() - first);
    for (auto r = from; r != to; ++r) {
      Row row = Evaluate(calculator, ComponentOf(Kind::Resistance, *r),
                         ComponentOf(Kind::Capacitance, c), frequency);
      if (row.results.failed()) continue;
      tried.push_back({row, *r, c, std::fabs(row.error)});
    }
  }
  // Pairs with one product share the smallest error among them.
  std::map<std::pair<std::int64_t, int>, double> best;
  for (const Tried& t : tried) {
    const auto key = ProductKey(t.r, t.c);
    const auto [it, fresh] = best.emplace(key, t.key);
    if (!fresh) it->second = std::min(it->second, t.key);
  }
  for (Tried& t : tried) t.key = best[ProductKey(t.r, t.c)];
  std::sort(tried.begin(), tried.end(), [](const Tried& a, const Tried& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.c.value() != b.c.value()) return a.c.value() < b.c.value();
    return a.r.value() < b.r.value();
  });
  std::vector<Row> rows;
  for (std::size_t i = 0; i < tried.size() && i < Listed; ++i) rows.push_back(tried[i].row);
  return rows;
}

}  // namespace rcf::design
