// Loading and tolerance of the first-order RC filter.
#include "design/Circuit.h"

#include <algorithm>

namespace rcf::design {

namespace {

long double Parallel(long double a, long double b) { return std::isinf(b) ? a : a * b / (a + b); }

}  // namespace

long double Thevenin(long double r, const Loading& l) { return Parallel(l.source + r, l.load); }

long double DcGain(long double r, const Loading& l) {
  return std::isinf(l.load) ? 1 : l.load / (l.source + r + l.load);
}

long double Cutoff(long double r, long double c, const Loading& l) {
  return 1 / (Thevenin(r, l) * c * 3.14L * 2);
}

std::optional<long double> ResistanceFor(double frequency, long double c, const Loading& l) {
  const long double needed = 1 / (frequency * c * 3.14L * 2);  // the resistance C must see
  // (source + R) || load = needed  =>  source + R = needed * load / (load - needed)
  const long double series = std::isinf(l.load) ? needed
                             : l.load > needed  ? needed * l.load / (l.load - needed)
                                                : -1;
  if (series <= l.source) return std::nullopt;
  return series - l.source;
}

long double CapacitanceFor(double frequency, long double r, const Loading& l) {
  return 1 / (frequency * Thevenin(r, l) * 3.14L * 2);
}

Band ToleranceBand(long double r, long double c, long double tolR, long double tolC,
                   const Loading& l) {
  Band b{HUGE_VALL, -HUGE_VALL};
  for (const long double kr : {1 - tolR, 1 + tolR}) {
    for (const long double kc : {1 - tolC, 1 + tolC}) {
      const long double f = Cutoff(r * kr, c * kc, l);
      b.low = std::min(b.low, f);
      b.high = std::max(b.high, f);
    }
  }
  return b;
}

}  // namespace rcf::design
