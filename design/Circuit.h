// What a designer checks after picking R and C: the cut-off when a source drives the filter
// through its own resistance and a load sits across C, and the cut-off's range over the parts'
// tolerances. Every cut-off uses the window's formula f = 1 / (2 * 3.14 * R * C).
#pragma once

#include <cmath>
#include <optional>

namespace rcf::design {

// Resistances in ohms: in series before R, and across C (infinite: none).
struct Loading {
  long double source = 0;
  long double load = HUGE_VALL;
  bool none() const { return source == 0 && std::isinf(load); }
};

// The resistance the capacitor sees, (source + R) parallel to the load, and the divider's DC gain
// load / (source + R + load).
long double Thevenin(long double r, const Loading& l);
long double DcGain(long double r, const Loading& l);
long double Cutoff(long double r, long double c, const Loading& l);

// The R that gives the frequency with C under the loading; nothing when none can (the load is
// no larger than the resistance the frequency needs, or the source alone is already too much).
std::optional<long double> ResistanceFor(double frequency, long double c, const Loading& l);
// The C that gives the frequency with R under the loading.
long double CapacitanceFor(double frequency, long double r, const Loading& l);

// The cut-off's lowest and highest over the corners of R ± tolR and C ± tolC (fractions).
struct Band {
  long double low = 0, high = 0;
};
Band ToleranceBand(long double r, long double c, long double tolR, long double tolC,
                   const Loading& l);

}  // namespace rcf::design
