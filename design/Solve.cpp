// The window's formula turned round, the standard neighbours of a value, the pair search, parts
// of two values and designs to a tolerance, and the rows every front end shows for them.
#include "design/Solve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <span>
#include <tuple>

#include "design/Digits.h"
#include "design/Format.h"
#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

// Standard values the pair search may build from: R from 1 ohm to 100 megohms, C from 1 pF to
// 10 mF. Every product the frequency range needs has a scaling within them.
constexpr double SearchRMin = 1, SearchRMax = 1e8;
constexpr double SearchCMin = 1e-12, SearchCMax = 1e-2;
// More products than listed go to the window's arithmetic, whose last bit may reorder neighbours.
constexpr std::size_t Margin = 5;

// What the window makes of a unit: the resistance factor to kilo-ohms (1000 / 1000 for кОм, the
// quotient 1 / 1000 for Ом) and the capacitance divisor (1000 for мкФ).
Extended WindowFactor(Kind kind, int unit) {
  if (kind == Kind::Capacitance) return PowerOfTen(3 * (unit + 1));
  return StoreDouble(PowerOfTen(3 * unit) / 1000);
}

// A number text as the window's box gives it to the formula.
Extended WindowNumber(const std::string& text) { return TextToReal(LowerAscii(text)); }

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

// The power of ten of x's leading digit, or one off: the callers settle it with exact steps, so
// the machine's logarithm only saves them the walk.
int RoughDecade(Extended x) {
  return static_cast<int>(std::floor(std::log10(static_cast<double>(x))));
}

// A product near the target, built from one mantissa of each series.
struct Candidate {
  Extended error = 0;  // |target / product - 1|
  ProductKey key;
  std::int16_t r = 0, c = 0;  // the mantissas
};

// How far a pair lies outside the preferred ranges and how far its R lies from the middle of its
// range, both as ratios (1: inside, on the middle), which order pairs as the distances in decades
// would without a logarithm, whose last bit differs between machines.
struct Fit {
  // 0: in the preferred ranges with a capacitor that is not polar; 1: the same with R widened;
  // 2: neither. Without a capacitor type only: a type chosen is the designer's say.
  int tier = 0;
  Extended outside = 1, offCentre = 1;
};

// How far R lies from the middle of the preferred range on a log scale, as the ratio of r^2 to
// rLow * rHigh or its inverse, whichever is at least 1.
Extended OffCentre(const PairRange& s, Extended r) {
  const Extended square = r * r, middle = Extended(s.rLow) * s.rHigh;
  return square > middle ? square / middle : middle / square;
}

Fit FitOf(const PairRange& s, Extended r, Extended c, bool typed) {
  Fit f;
  if (!typed) {
    const bool nonPolar = InRange(c, 0, NonPolarMaxC);
    const bool inR = InRange(r, s.rLow, s.rHigh), widened = InRange(r, s.rLow, WidenedRHigh);
    const bool inC = InRange(c, s.cLow, HUGE_VAL);
    f.tier = nonPolar && inC && inR ? 0 : nonPolar && inC && widened ? 1 : 2;
  }
  if (r < s.rLow) f.outside = f.outside * (s.rLow / r);
  if (r > s.rHigh) f.outside = f.outside * (r / s.rHigh);
  if (c < s.cLow) f.outside = f.outside * (s.cLow / c);
  f.offCentre = OffCentre(s, r);
  return f;
}

// Whether a fit is better than the best so far; fits equal in exact arithmetic (470 ohms with
// 33 pF against 330 ohms with 47 pF) count as equal, and then the smaller resistor wins.
bool Better(const Fit& fit, Extended r, const Fit& best, Extended bestR) {
  if (fit.tier != best.tier) return fit.tier < best.tier;
  const auto differ = [](Extended a, Extended b) { return Abs(a / b - 1) > Extended(1e-9); };
  if (differ(fit.outside, best.outside)) return fit.outside < best.outside;
  if (differ(fit.offCentre, best.offCentre)) return fit.offCentre < best.offCentre;
  return r < bestR;
}

// Where the search's parts must lie: a type's values, or the search's whole range.
struct Limits {
  double low, high;
};
Limits RLimits(const Question& q) {
  return q.rType ? Limits{q.rType->low, q.rType->high} : Limits{SearchRMin, SearchRMax};
}
Limits CLimits(const Question& q) {
  return q.cType ? Limits{q.cType->low, q.cType->high} : Limits{SearchCMin, SearchCMax};
}

// The pair shown for a product, from every pair of mantissas that forms it within the limits
// (mantissa 0 where none lies within them); and whether it lies in the preferred ranges.
std::pair<std::pair<Decimal, Decimal>, bool> Choose(const Question& q, ProductKey key,
                                                    std::span<const Candidate> forms) {
  const PairRange& s = q.range;
  const Limits rl = RLimits(q), cl = CLimits(q);
  Decimal bestR, bestC;
  Fit best{3, HUGE_VAL, HUGE_VAL};
  Extended bestRValue = HUGE_VAL;
  for (const Candidate& f : forms) {
    // r * 10^x * c * 10^y is the product when x + y makes up the decades r * c lacks.
    const ProductKey own = Reduced(std::int64_t{f.r} * f.c, 0);
    const int decades = key.exponent - own.exponent;
    for (int x = -4; x <= 9; ++x) {
      const Decimal r{f.r, x}, c{f.c, decades - x};
      const Extended rv = r.value(), cv = c.value();
      if (!InRange(rv, rl.low, rl.high) || !InRange(cv, cl.low, cl.high)) continue;
      const Fit fit = FitOf(s, rv, cv, q.cType.has_value());
      if (Better(fit, rv, best, bestRValue)) {
        best = fit;
        bestR = r;
        bestC = c;
        bestRValue = rv;
      }
    }
  }
  return {{bestR, bestC}, best.tier == 0 && best.outside < Extended(1 + 1e-9)};
}

// Products of each R mantissa with the C values around target / R: on each side as many as the
// search keeps, so that every form of every product it keeps is among them (a form further off
// would have that many distinct products of the same R between it and the target).
std::vector<Candidate> Candidates(const ESeries& rs, const ESeries& cs, Extended target,
                                  std::size_t keep) {
  const auto n = static_cast<std::int64_t>(cs.values.size());
  std::vector<Candidate> out;
  out.reserve(rs.values.size() * keep * 2);
  for (const std::int16_t r : rs.values) {
    // C values are values[i mod n] * 10^(i div n); find the last i whose product is <= target.
    const Extended q = target / r;
    int decade = RoughDecade(q);
    while (ScaleDown(q, decade) < 1) --decade;
    while (ScaleDown(q, decade + 1) >= 1) ++decade;
    const int exponent = decade - cs.digits + 1;
    const Extended y = ScaleDown(q, exponent);
    const auto above = std::upper_bound(cs.values.begin(), cs.values.end(), y,
                                        [](Extended v, std::int16_t m) { return v < m; });
    const std::int64_t last = std::int64_t{exponent} * n + (above - cs.values.begin()) - 1;
    for (std::int64_t i = last - static_cast<std::int64_t>(keep) + 1;
         i <= last + static_cast<std::int64_t>(keep); ++i) {
      const std::int64_t j = i >= 0 ? i / n : -((-i + n - 1) / n);
      const std::int16_t c = cs.values[static_cast<std::size_t>(i - j * n)];
      const ProductKey key = Reduced(std::int64_t{r} * c, static_cast<int>(j));
      const Extended value = ScaleDown(Extended(key.mantissa), -key.exponent);
      out.push_back({Abs(target / value - 1), key, r, c});
    }
  }
  return out;
}

double Store(Extended x) { return StoreDouble(x); }

// A row for a pair: what the window shows, and the loading, tolerances and deviation.
Row Complete(PairCalculator& calculator, Row::Role role, const Component& r, const Component& c,
             const Question& q) {
  Row row;
  row.role = role;
  row.r = r;
  row.c = c;
  row.results = calculator.Compute(r, c);
  row.electrolytic = q.cType ? q.cType->polar : !InRange(c.value, 0, NonPolarMaxC);
  const Loading& l = q.loading;
  if (q.loaded) {
    row.loadedFrequency = Store(Cutoff(r.value, c.value, l));
    row.loadedFrequency4 = Engineering(row.loadedFrequency, "Гц");
    row.gain = Store(DcGain(r.value, l));
    row.gainText = FixedText(row.gain, 4);
  }
  if (q.tolerance) {
    const Band b = ToleranceBand(r.value, c.value, q.tolR, q.tolC, l);
    row.bandLow = Store(b.low);
    row.bandHigh = Store(b.high);
    row.bandText = Engineering(row.bandLow, "Гц") + " … " + Engineering(row.bandHigh, "Гц");
  }
  if (row.failed()) {
    row.deviation = HUGE_VAL;
    return row;
  }
  row.frequency4 = Engineering(row.results.frequencyValue, "Гц");
  const double f = q.loaded ? row.loadedFrequency : row.results.frequencyValue;
  row.deviation = Store((Extended(f) - q.frequency) / q.frequency);
  row.deviationText = Percent(row.deviation);
  return row;
}

// Under a loading the product alone no longer decides the cut-off. For each capacitor of the
// series: the resistors either side of the one that gives the frequency under the loading (the
// loaded cut-off falls as R grows, so one of them is that capacitor's best) and, when that one
// lies outside the preferred range, the range's nearest. The forms of one product stay one row,
// as without a loading: the preferred form nearest the target. A loading can make pairs outside
// the preferred ranges fit best (a small R before a large C where the load is low); they only
// fill the list when too few preferred pairs are found.
std::vector<Row> SearchLoadedPairs(PairCalculator& calculator, const Question& q,
                                   bool& anyOutside) {
  struct Form {
    Decimal r, c;
    Extended error;  // |loaded cut-off / target - 1|
    bool preferred;
    ProductKey key;
  };
  std::vector<Form> forms;
  const Extended target = q.frequency;
  for (int e = -16; e <= 0; ++e) {
    for (const std::int16_t m : q.cSeries.values) {
      const Decimal c{m, e};
      const Extended cv = c.value();
      if (!InRange(cv, SearchCMin, SearchCMax)) continue;
      const auto exact = ResistanceFor(q.frequency, cv, q.loading);
      if (!exact || !InRange(*exact, SearchRMin, SearchRMax)) continue;
      const auto [below, above] = Neighbours(q.rSeries, *exact);
      std::vector<Decimal> rs = {below, above};
      if (*exact < q.range.rLow) rs.push_back(Neighbours(q.rSeries, q.range.rLow).second);
      if (*exact > q.range.rHigh) rs.push_back(Neighbours(q.rSeries, q.range.rHigh).first);
      for (const Decimal& r : rs) {
        const Extended rv = r.value();
        if (!InRange(rv, SearchRMin, SearchRMax)) continue;
        const Extended f = Store(Cutoff(rv, cv, q.loading));
        const bool preferred =
            FitOf(q.range, rv, cv, q.cType.has_value()).outside < Extended(1 + 1e-9);
        forms.push_back({r, c, Abs(f / target - 1), preferred,
                         Reduced(r.mantissa * c.mantissa, r.exponent + c.exponent)});
      }
    }
  }
  // Within a product: preferred first, then nearest the target, then the smaller resistor.
  std::sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.preferred != b.preferred) return a.preferred;
    if (a.error != b.error) return a.error < b.error;
    return a.r.value() < b.r.value();
  });
  std::vector<Form> chosen;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i == 0 || forms[i].key != forms[i - 1].key) chosen.push_back(forms[i]);
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const Form& a, const Form& b) {
    if (a.preferred != b.preferred) return a.preferred;
    return a.error < b.error;
  });
  std::vector<Row> rows;
  for (std::size_t i = 0; i < chosen.size() && rows.size() < q.count + Margin; ++i) {
    Row row = Complete(calculator, Row::Role::Pair, ComponentOf(Kind::Resistance, chosen[i].r),
                       ComponentOf(Kind::Capacitance, chosen[i].c), q);
    row.preferred = chosen[i].preferred;
    if (!row.failed()) rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.preferred != b.preferred) return a.preferred;
    return Abs(Extended(a.deviation)) < Abs(Extended(b.deviation));
  });
  if (rows.size() > q.count) rows.resize(q.count);
  anyOutside = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.preferred; });
  return rows;
}

std::vector<Row> SearchPairs(PairCalculator& calculator, const Question& q, bool& anyOutside) {
  if (!q.loading.none()) return SearchLoadedPairs(calculator, q, anyOutside);
  const Extended target = TauFor(q.frequency);  // R * C in seconds
  const std::size_t keep = q.count + Margin;
  std::vector<Candidate> candidates = Candidates(q.rSeries, q.cSeries, target, keep);
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.error != b.error) return a.error < b.error;
    return a.key < b.key;
  });
  std::vector<Row> rows;
  for (std::size_t i = 0; i < candidates.size() && rows.size() < keep;) {
    std::size_t j = i;
    while (j < candidates.size() && candidates[j].key == candidates[i].key) ++j;
    // Each form of a product appears once per mantissa pair; equal keys lie side by side.
    const auto [parts, preferred] =
        Choose(q, candidates[i].key, std::span<const Candidate>(candidates).subspan(i, j - i));
    if (parts.first.mantissa == 0) {  // no form of it within the types' values
      i = j;
      continue;
    }
    Row row = Complete(calculator, Row::Role::Pair, ComponentOf(Kind::Resistance, parts.first),
                       ComponentOf(Kind::Capacitance, parts.second), q);
    row.preferred = preferred;
    if (!row.failed()) rows.push_back(std::move(row));
    i = j;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return Abs(Extended(a.deviation)) < Abs(Extended(b.deviation));
  });
  if (rows.size() > q.count) rows.resize(q.count);
  anyOutside = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.preferred; });
  return rows;
}

// The standard values of a series from low to high (ohms or farads), ascending.
std::vector<Decimal> ValuesBetween(const ESeries& s, Extended low, Extended high) {
  std::vector<Decimal> out;
  if (!(low > 0) || !(high >= low)) return out;
  // One decade spare on each side covers the rough decades' error.
  const int first = RoughDecade(low) - 1, last = RoughDecade(high) + 1;
  for (int d = first; d <= last; ++d) {
    for (const std::int16_t v : s.values) {
      const Decimal x{v, d - s.digits + 1};
      const Extended xv = x.value();
      if (xv >= low * (1 - Extended(1e-12)) && xv <= high * (1 + Extended(1e-12))) {
        out.push_back(x);
      }
    }
  }
  return out;
}

// The next standard value up (step 1) or down (step -1).
Decimal Step(const ESeries& s, Decimal d, int step) {
  const auto n = static_cast<std::ptrdiff_t>(s.values.size());
  auto i = std::find(s.values.begin(), s.values.end(), d.mantissa) - s.values.begin() + step;
  if (i < 0) return {s.values[static_cast<std::size_t>(n - 1)], d.exponent - 1};
  if (i >= n) return {s.values.front(), d.exponent + 1};
  return {s.values[static_cast<std::size_t>(i)], d.exponent};
}

// A part of one or two standard values, its value and how far the cut-off it gives is off.
struct Choice {
  Join join = Join::None;
  Decimal first, second;
  Extended value = 0, error = HUGE_VAL;
};

Extended Joined(Join join, Decimal a, Decimal b) {
  if (join == Join::None) return a.value();
  if (join == Join::Series) return a.value() + b.value();
  return a.value() * b.value() / (a.value() + b.value());
}

// The best part for a wanted value x of one value or two (in series when allowed, in parallel),
// each within the limits, by the error of the cut-off it gives. For each first value the second
// is the standard neighbour of what the first leaves over, so the search is linear in the series.
template <class Error>
Choice BestCombination(const ESeries& s, Extended x, Limits lim, bool series, bool combine,
                       const Error& error) {
  Choice best;
  const auto consider = [&](Join join, Decimal a, Decimal b) {
    if (!InRange(a.value(), lim.low, lim.high)) return;
    if (join != Join::None && !InRange(b.value(), lim.low, lim.high)) return;
    const Extended v = Joined(join, a, b);
    const Extended e = error(v);
    // Fewer parts win a tie: they are considered first.
    if (e < best.error) {
      if (join != Join::None && a.value() < b.value()) std::swap(a, b);
      best = {join, a, b, v, e};
    }
  };
  const auto aroundOf = [&](Extended y, const auto& take) {
    if (!(y > 0)) return;
    const auto [below, above] = Neighbours(s, y);
    take(Step(s, below, -1));
    take(below);
    take(above);
    take(Step(s, above, 1));
  };
  aroundOf(x, [&](Decimal d) { consider(Join::None, d, d); });
  if (!combine) return best;
  if (series) {
    for (const Decimal a : ValuesBetween(s, x / 2, x)) {
      aroundOf(x - a.value(), [&](Decimal b) { consider(Join::Series, a, b); });
    }
  }
  for (const Decimal b : ValuesBetween(s, x, 2 * x)) {
    const Extended bv = b.value();
    if (!(bv > x)) continue;
    aroundOf(x * bv / (bv - x), [&](Decimal a) { consider(Join::Parallel, a, b); });
  }
  return best;
}

// The component a choice stands for, as the window is given it, and its parts.
std::pair<Component, Combined> PartOf(Kind kind, const Choice& ch) {
  if (ch.join == Join::None) return {ComponentOf(kind, ch.first), {}};
  // A sum of standard values is a decimal itself: its text is exact.
  const auto sum = [](Decimal a, Decimal b) {
    if (a.exponent > b.exponent) std::swap(a, b);
    std::int64_t m = b.mantissa;
    for (int i = a.exponent; i < b.exponent; ++i) m *= 10;
    return Decimal{a.mantissa + m, a.exponent};
  };
  const Component joined = ch.join == Join::Series ? ComponentOf(kind, sum(ch.first, ch.second))
                                                   : ExactComponent(kind, ch.value);
  return {joined, {ch.join, ComponentOf(kind, ch.first), ComponentOf(kind, ch.second)}};
}

// The pair search with a combined part: for each standard value of the other part whose pair
// falls in the preferred ranges (widened as the plain search widens them where none does), the
// best combination for the rest; the pairs with the smallest errors.
std::vector<Row> SearchCombined(PairCalculator& calculator, const Question& q, bool& anyOutside) {
  const Extended target = TauFor(q.frequency);
  struct Found {
    Extended error;
    int tier;
    Choice r, c;
  };
  std::vector<Found> found;
  const Limits rl = RLimits(q), cl = CLimits(q);
  const bool typed = q.cType.has_value();
  const auto error = [&](Extended r, Extended c) {
    return Abs(Cutoff(r, c, q.loading) / q.frequency - 1);
  };
  for (int tier = 0; tier <= 2 && found.empty(); ++tier) {
    // Tier 0 the preferred ranges with a capacitor that is not polar, 1 with R widened, 2 all.
    const Extended rHigh = tier == 0 ? q.range.rHigh : tier == 1 ? WidenedRHigh : rl.high;
    const Extended rLow = tier == 2 ? rl.low : q.range.rLow;
    const Extended cLow = tier == 2 ? cl.low : std::max(q.range.cLow, cl.low);
    const Extended cHigh = tier == 2 || typed ? cl.high : std::min(NonPolarMaxC, cl.high);
    if (q.rCombine) {
      for (const Decimal c : ValuesBetween(q.cSeries, std::max(cLow, target / rHigh),
                                           std::min(cHigh, target / rLow))) {
        const Extended cv = c.value();
        const Choice r = BestCombination(q.rSeries, target / cv, {rl.low, rl.high}, true, true,
                                         [&](Extended v) { return error(v, cv); });
        if (r.error < HUGE_VAL) found.push_back({r.error, tier, r, {Join::None, c, c, cv, 0}});
      }
    }
    if (q.cCombine) {
      for (const Decimal r : ValuesBetween(q.rSeries, std::max(rLow, target / cHigh),
                                           std::min(rHigh, target / cLow))) {
        const Extended rv = r.value();
        const Choice c = BestCombination(q.cSeries, target / rv, {Store(cLow), Store(cHigh)}, false,
                                         true, [&](Extended v) { return error(rv, v); });
        if (c.error < HUGE_VAL) found.push_back({c.error, tier, {Join::None, r, r, rv, 0}, c});
      }
    }
  }
  // The same parts scaled by a decade in R and back in C make the same cut-off: one of them is
  // listed, R nearest the middle of the preferred range, as the plain search shows a product.
  const auto shape = [](const Found& f) {
    const auto of = [](const Choice& ch) {
      return std::tuple{ch.join, ch.first.mantissa, ch.second.mantissa,
                        ch.join == Join::None ? 0 : ch.first.exponent - ch.second.exponent};
    };
    return std::tuple{of(f.r), of(f.c), f.r.first.exponent + f.c.first.exponent};
  };
  std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
    if (shape(a) != shape(b)) return shape(a) < shape(b);
    return OffCentre(q.range, a.r.value) < OffCentre(q.range, b.r.value);
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [&](const Found& a, const Found& b) { return shape(a) == shape(b); }),
              found.end());
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.error != b.error) return a.error < b.error;
    return a.r.value < b.r.value;
  });
  std::vector<Row> rows;
  for (const Found& f : found) {
    if (rows.size() == q.count) break;
    const auto [r, rParts] = PartOf(Kind::Resistance, f.r);
    const auto [c, cParts] = PartOf(Kind::Capacitance, f.c);
    Row row = Complete(calculator, Row::Role::Pair, r, c, q);
    row.rParts = rParts;
    row.cParts = cParts;
    row.preferred = f.tier == 0;
    if (!row.failed()) rows.push_back(std::move(row));
  }
  anyOutside = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.preferred; });
  return rows;
}

// The one-part solve's combined row: the best part of one or two values for the cut-off.
Row CombinationRow(PairCalculator& calculator, const Question& q, bool foundR,
                   const Component& given, Extended exact) {
  const Kind kind = foundR ? Kind::Resistance : Kind::Capacitance;
  const Limits lim = foundR ? (q.rType ? RLimits(q) : Limits{MinR, MaxR})
                            : (q.cType ? CLimits(q) : Limits{MinC, MaxC});
  const Choice ch =
      BestCombination(foundR ? q.rSeries : q.cSeries, exact, lim, foundR, true, [&](Extended v) {
        return Abs(Cutoff(foundR ? v : given.value, foundR ? given.value : v, q.loading) /
                       q.frequency -
                   1);
      });
  const auto [part, parts] = PartOf(kind, ch);
  Row row =
      Complete(calculator, Row::Role::Combination, foundR ? part : given, foundR ? given : part, q);
  (foundR ? row.rParts : row.cParts) = parts;
  return row;
}

// Designs to a tolerance: for every R type (or the R given) and C type (or the C given), the pair
// with the smallest worst-case deviation, preferring R in the preferred range.
std::vector<Design> SearchDesigns(PairCalculator& calculator, const Question& q) {
  struct Option {
    std::optional<PartType> type;
    ESeries series;
    Extended tol;
    Limits lim;
  };
  const auto options = [&](Kind kind) {
    std::vector<Option> out;
    const bool isR = kind == Kind::Resistance;
    if (isR ? q.r.has_value() : q.c.has_value()) {
      out.push_back({std::nullopt, isR ? q.rSeries : q.cSeries, isR ? q.tolR : q.tolC, {0, 0}});
      return out;
    }
    for (const PartType& t : AllPartTypes()) {
      if (t.kind == kind) out.push_back({t, t.eSeries(), t.tolerance(), {t.low, t.high}});
    }
    return out;
  };
  const Extended f = q.frequency, limit = *q.within;
  struct Best {
    bool fits = false, preferred = false;
    Extended worst = HUGE_VAL;
    Extended r = 0, c = 0;
    Decimal rd, cd;
  };
  // Worst cases equal in exact arithmetic (59 kOhm with 2.7 nF, 5.9 kOhm with 27 nF) tie, and
  // then R nearest the middle of the preferred range wins, as in the pair search.
  const auto better = [&](const Best& a, const Best& b) {
    if (a.fits != b.fits) return a.fits;
    if (a.preferred != b.preferred) return a.preferred;
    if (b.worst == HUGE_VAL) return true;
    if (Abs(a.worst - b.worst) > b.worst * Extended(1e-9) + Extended(1e-15)) {
      return a.worst < b.worst;
    }
    const Extended ca = OffCentre(q.range, a.r), cb = OffCentre(q.range, b.r);
    if (Abs(ca / cb - 1) > Extended(1e-9)) return ca < cb;
    return a.r < b.r;
  };
  std::vector<Design> designs;
  for (const Option& ro : options(Kind::Resistance)) {
    for (const Option& co : options(Kind::Capacitance)) {
      Best best;
      const auto consider = [&](Extended r, Decimal rd, Extended c, Decimal cd) {
        const Band b = ToleranceBand(r, c, ro.tol, co.tol, q.loading);
        Best x;
        x.worst = std::max(Abs(b.low / f - 1), Abs(b.high / f - 1));
        x.fits = x.worst <= limit;
        x.preferred = InRange(r, q.range.rLow, q.range.rHigh);
        x.r = r;
        x.c = c;
        x.rd = rd;
        x.cd = cd;
        if (better(x, best)) best = x;
      };
      // With R fixed the worst case is least where the corners' cut-offs straddle the target
      // evenly; they scale as 1 / C, so that C is the ideal one scaled by their mean over f.
      const auto forR = [&](Extended r, Decimal rd) {
        const Extended ideal = CapacitanceFor(f, r, q.loading);
        const Band b = ToleranceBand(r, ideal, ro.tol, co.tol, q.loading);
        const Extended centred = ideal * (b.low + b.high) / (2 * f);
        const auto [below, above] = Neighbours(co.series, centred);
        for (const Decimal cd :
             {Step(co.series, below, -1), below, above, Step(co.series, above, 1)}) {
          if (InRange(cd.value(), co.lim.low, co.lim.high)) consider(r, rd, cd.value(), cd);
        }
      };
      if (!ro.type) {
        forR(q.r->value, {});
      } else {
        for (const Decimal rd : ValuesBetween(ro.series, ro.lim.low, ro.lim.high)) {
          if (co.type) {
            forR(rd.value(), rd);
          } else {
            consider(rd.value(), rd, q.c->value, {});
          }
        }
      }
      if (best.worst == HUGE_VAL) continue;
      Question tq = q;
      tq.tolR = ro.tol;
      tq.tolC = co.tol;
      tq.tolerance = true;
      tq.cType = co.type;
      Design d;
      d.rType = ro.type;
      d.cType = co.type;
      d.pair = Complete(calculator, Row::Role::Pair,
                        ro.type ? ComponentOf(Kind::Resistance, best.rd) : *q.r,
                        co.type ? ComponentOf(Kind::Capacitance, best.cd) : *q.c, tq);
      d.pair.preferred = best.preferred;
      d.worstLow = d.pair.bandLow;
      d.worstHigh = d.pair.bandHigh;
      d.worstDeviation = Store(best.worst);
      d.fits = best.fits;
      designs.push_back(std::move(d));
    }
  }
  const auto cost = [](const Design& d) {
    return (d.rType ? d.rType->costRank : 0) + (d.cType ? d.cType->costRank : 0);
  };
  const bool any =
      std::any_of(designs.begin(), designs.end(), [](const Design& d) { return d.fits; });
  if (!any) {
    const auto closest = std::min_element(
        designs.begin(), designs.end(),
        [](const Design& a, const Design& b) { return a.worstDeviation < b.worstDeviation; });
    if (closest == designs.end()) return {};
    return {*closest};
  }
  std::erase_if(designs, [](const Design& d) { return !d.fits; });
  std::stable_sort(designs.begin(), designs.end(), [&](const Design& a, const Design& b) {
    if (cost(a) != cost(b)) return cost(a) < cost(b);
    return a.worstDeviation < b.worstDeviation;
  });
  return designs;
}

// Of the doubles within four ulps of `first` that `takes` accepts, the one with the fewest digits
// (first itself on a tie, else the lowest); first where none is accepted. The window's steps
// turned round land an ulp or two off a number it takes back to the same result.
template <class Takes>
double FewestDigitsNear(double first, const Takes& takes) {
  double best = first, x = first;
  std::size_t bestDigits = ShortestText(first).size() + (takes(first) ? 0 : 100);
  for (int i = 0; i < 4; ++i) x = std::nextafter(x, 0.0);
  for (int i = 0; i < 9; ++i, x = std::nextafter(x, HUGE_VAL)) {
    if (!takes(x)) continue;
    const std::size_t digits = ShortestText(x).size();
    if (digits < bestDigits) {
      best = x;
      bestDigits = digits;
    }
  }
  return best;
}

// The part that textIn(unit) writes, in the unit it reads best in: a value a hair below a unit's
// step may read as the step ("1000" ohms), and is then written again in the next unit up.
template <typename TextIn>
Component InItsUnit(Kind found, int unit, TextIn textIn) {
  Component c;
  c.unit = unit;
  for (int pass = 0; pass < 2; ++pass) {
    c.text = textIn(c.unit);
    const int up =
        UnitFor(found, Store(ScaleDown(TextToReal(c.text), -UnitExponent(found, c.unit))));
    if (up == c.unit) break;
    c.unit = up;
  }
  c.value = Store(ScaleDown(WindowNumber(c.text), -UnitExponent(found, c.unit)));
  return c;
}

}  // namespace

Component ExactComponent(Kind found, Extended value) {
  return InItsUnit(found, UnitFor(found, Store(value)), [&](int unit) {
    return ShortestText(Store(ScaleDown(value, UnitExponent(found, unit))));
  });
}

Component ExactComponent(Kind found, Extended tau, const Component& given) {
  const bool foundR = found == Kind::Resistance;
  const Kind givenKind = foundR ? Kind::Capacitance : Kind::Resistance;
  const Extended g = WindowNumber(given.text), gf = WindowFactor(givenKind, given.unit);
  // The window: tau = R * kR * C / dC, left to right, each step kept as a double.
  const auto windowTau = [&](Extended number, Extended f) {
    const Extended rk = foundR ? Store(number * f) : Store(g * gf);
    return Store(Store(rk * (foundR ? g : number)) / (foundR ? gf : f));
  };
  const double wanted = Store(tau);
  return InItsUnit(found, UnitFor(found, Store(tau / given.value)), [&](int unit) {
    const Extended f = WindowFactor(found, unit);
    // Of the numbers near the steps turned round that give back the same time constant, the one
    // with the fewest digits.
    const double first =
        foundR ? Store(Store(Store(tau * gf) / g) / f) : Store(Store(tau * f) / Store(g * gf));
    return ShortestText(
        FewestDigitsNear(first, [&](double x) { return windowTau(x, f) == wanted; }));
  });
}

Extended WindowTauFor(double frequency) {
  // The time constants whose window cut-off is the frequency itself, when there are some near
  // the formula turned round: the one with the fewest digits, as a user would have typed it.
  return FewestDigitsNear(StoreDouble(TauFor(frequency)),
                          [frequency](double tau) { return Store(CutoffOfTau(tau)) == frequency; });
}

std::pair<Decimal, Decimal> Neighbours(const ESeries& series, Extended x) {
  int decade = RoughDecade(x);
  while (ScaleDown(x, decade) < 1) --decade;  // the double may round up to a power of ten
  while (ScaleDown(x, decade + 1) >= 1) ++decade;
  const int exponent = decade - series.digits + 1;
  const Extended y = ScaleDown(x, exponent);  // 10..99.99 or 100..999.9
  Decimal below{series.values.front(), exponent};
  Decimal above{series.values.front(), exponent + 1};
  // The exact value comes out of double arithmetic: one a few ulps off a standard value is that
  // value, both below and above.
  const Extended ulps = 4 * DBL_EPSILON;
  const Extended low = y * (1 - ulps), high = y * (1 + ulps);
  for (const std::int16_t v : series.values) {
    if (v <= high) below.mantissa = v;
  }
  for (auto it = series.values.rbegin(); it != series.values.rend(); ++it) {
    if (*it >= low) above = {*it, exponent};
  }
  if (high >= series.values.front() * 10) below = above;  // a hair below the next decade
  return {below, above};
}

std::string PartText(Kind kind, const Component& c, const Combined& parts,
                     std::string_view parallel) {
  if (parts.join == Join::None) return ComponentText(kind, c);
  const std::string join(parts.join == Join::Series ? "+" : parallel);
  return ComponentText(kind, parts.first) + " " + join + " " + ComponentText(kind, parts.second) +
         " = " + ComponentText(kind, c);
}

void ApplyPartTypes(Question& q) {
  if (q.r) {
    q.rType.reset();
    q.rCombine = false;
  }
  if (q.c) {
    q.cType.reset();
    q.cCombine = false;
  }
  if (q.rType) {
    q.rSeries = q.rType->eSeries();
    q.tolR = q.rType->tolerance();
  }
  if (q.cType) {
    q.cSeries = q.cType->eSeries();
    q.tolC = q.cType->tolerance();
  }
  if (q.rType || q.cType) q.tolerance = true;
}

Answer Solve(PairCalculator& calculator, const Question& q) {
  Answer a;
  if (!(q.frequency > 0) || !InRange(q.frequency, MinF, MaxF)) {
    a.problem = Answer::Problem::FrequencyOutOfRange;
    return a;
  }
  a.target4 = Engineering(q.frequency, "Гц");
  if (q.within) {
    if (q.r) a.found = Kind::Capacitance;
    a.designs = SearchDesigns(calculator, q);
    return a;
  }
  if (!q.r && !q.c) {
    a.rows = q.rCombine || q.cCombine ? SearchCombined(calculator, q, a.anyOutside)
                                      : SearchPairs(calculator, q, a.anyOutside);
    return a;
  }
  const bool foundR = q.c.has_value();
  const Component& given = foundR ? *q.c : *q.r;
  a.found = foundR ? Kind::Resistance : Kind::Capacitance;
  if (!WithinLimits(foundR ? Kind::Capacitance : Kind::Resistance, given.value, false)) {
    a.problem = Answer::Problem::GivenOutOfRange;
    return a;
  }
  if (q.loaded) {
    if (foundR) {
      const auto r = ResistanceFor(q.frequency, given.value, q.loading);
      if (!r) {
        a.problem = Answer::Problem::Unreachable;
        a.needed = Store(TauFor(q.frequency) / given.value);
        a.reach = Reachable(q.loading);
        return a;
      }
      a.exact = ExactComponent(a.found, *r);
    } else {
      a.exact = ExactComponent(a.found, CapacitanceFor(q.frequency, given.value, q.loading));
    }
  } else {
    a.exact = ExactComponent(a.found, WindowTauFor(q.frequency), given);
  }
  if (!WithinLimits(a.found, a.exact.value, false)) {
    a.problem = Answer::Problem::NeededOutOfRange;
    return a;
  }
  const auto [below, above] = Neighbours(foundR ? q.rSeries : q.cSeries, a.exact.value);
  const std::pair<Row::Role, Component> parts[] = {{Row::Role::Exact, a.exact},
                                                   {Row::Role::Below, ComponentOf(a.found, below)},
                                                   {Row::Role::Above, ComponentOf(a.found, above)}};
  for (const auto& [role, part] : parts) {
    a.rows.push_back(Complete(calculator, role, foundR ? part : given, foundR ? given : part, q));
  }
  if (foundR ? q.rCombine : q.cCombine) {
    a.rows.push_back(CombinationRow(calculator, q, foundR, given, a.exact.value));
  }
  return a;
}

}  // namespace rcf::design
