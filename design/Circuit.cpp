// Loading and tolerance of the first-order RC filter, in the window's arithmetic.
#include "design/Circuit.h"

#include <algorithm>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

Extended Parallel(Extended a, const std::optional<Extended>& b) {
  return b ? a * *b / (a + *b) : a;
}

bool High(const Loading& l) { return l.filter == FilterKind::HighPass; }

}  // namespace

double WindowPi() {
  static const double pi = TextToReal("3.14");
  return pi;
}

// The window's formula keeps each step's result as a double.
Extended CutoffOfTau(Extended tau) {
  const double a = StoreDouble(StoreDouble(tau) * WindowPi());
  return StoreDouble(1 / StoreDouble(Extended(a) * 2));
}

// 1 / (x * 3.14 * 2) is its own inverse: the same steps.
Extended TauFor(Extended frequency) { return CutoffOfTau(frequency); }

Extended Thevenin(Extended r, const Loading& l) {
  return High(l) ? l.source + Parallel(r, l.load) : Parallel(l.source + r, l.load);
}

Extended DcGain(Extended r, const Loading& l) {
  if (High(l)) {
    if (l.source == 0) return 1;
    const Extended across = Parallel(r, l.load);
    return across / (l.source + across);
  }
  return l.load ? *l.load / (l.source + r + *l.load) : Extended(1);
}

Extended Cutoff(Extended r, Extended c, const Loading& l) {
  return CutoffOfTau(Thevenin(r, l) * c);
}

Reach Reachable(const Loading& l) {
  if (High(l)) return {l.source, l.load ? std::optional(l.source + *l.load) : std::nullopt};
  return {Parallel(l.source, l.load), l.load};
}

std::optional<Extended> ResistanceFor(Extended frequency, Extended c, const Loading& l) {
  const Extended needed = TauFor(frequency) / c;  // the resistance C must see
  const Reach reach = Reachable(l);
  if (!(needed > reach.low) || (reach.high && !(needed < *reach.high))) return std::nullopt;
  // low-pass:  (source + R) || load = needed  =>  source + R = needed * load / (load - needed);
  // high-pass: source + R || load = needed    =>  R || load = needed - source, solved alike.
  const auto unparallel = [&l](Extended x) { return l.load ? x * *l.load / (*l.load - x) : x; };
  const Extended r = High(l) ? unparallel(needed - l.source) : unparallel(needed) - l.source;
  if (!(r > 0)) return std::nullopt;
  return r;
}

Extended CapacitanceFor(Extended frequency, Extended r, const Loading& l) {
  return TauFor(frequency) / Thevenin(r, l);
}

Band ToleranceBand(Extended r, Extended c, Extended tolR, Extended tolC, const Loading& l) {
  Band b{Cutoff(r, c, l), Cutoff(r, c, l)};
  for (const Extended kr : {1 - tolR, 1 + tolR}) {
    for (const Extended kc : {1 - tolC, 1 + tolC}) {
      const Extended f = Cutoff(r * kr, c * kc, l);
      b.low = std::min(b.low, f);
      b.high = std::max(b.high, f);
    }
  }
  return b;
}

}  // namespace rcf::design
