// What a designer checks after picking R and C: the cut-off when a source drives the filter
// through its own resistance and a load sits across the output, and the cut-off's range over the
// parts' tolerances. Every cut-off uses the window's formula f = 1 / (τ * 3.14 * 2), step by step
// as the window computes it, with 3.14 as the window's formula reads it.
#pragma once

#include <optional>

#include "runtime/Extended.h"

namespace rcf::design {

// The window's 3.14: the double its formula language reads from the text "3.14".
double WindowPi();

// The window's frequency for a time constant, 1 / (τ * 3.14 * 2) with each step kept as a double
// as its formula keeps it, and the time constant that gives a frequency: the same formula, which
// is its own inverse.
Extended CutoffOfTau(Extended tau);
Extended TauFor(Extended frequency);

// Which part the output is taken across: C (a low-pass, R in series) or R (a high-pass, C in
// series).
enum class FilterKind { LowPass, HighPass };

// Resistances in ohms: in series with the input, and across the output (none: no load).
struct Loading {
  Extended source = 0;
  std::optional<Extended> load;
  FilterKind filter = FilterKind::LowPass;
  bool none() const { return source == 0 && !load; }
};

// The resistance the capacitor sees and the divider's gain where C no longer counts (DC for the
// low-pass, the pass band for the high-pass):
//   low-pass   (source + R) || load,   load / (source + R + load);
//   high-pass  source + R || load,     (R || load) / (source + R || load).
Extended Thevenin(Extended r, const Loading& l);
Extended DcGain(Extended r, const Loading& l);
Extended Cutoff(Extended r, Extended c, const Loading& l);

// The resistances the capacitor can see under a loading as R goes from 0 to infinity: from
// source || load up to the load for the low-pass, from the source up to source + load for the
// high-pass (unbounded without a load).
struct Reach {
  Extended low = 0;
  std::optional<Extended> high;
};
Reach Reachable(const Loading& l);

// The R that gives the frequency with C under the loading; nothing when none can (the resistance
// the frequency needs lies outside what the loading lets C see).
std::optional<Extended> ResistanceFor(Extended frequency, Extended c, const Loading& l);
// The C that gives the frequency with R under the loading.
Extended CapacitanceFor(Extended frequency, Extended r, const Loading& l);

// The cut-off's lowest and highest over the corners of R ± tolR and C ± tolC (fractions).
struct Band {
  Extended low = 0, high = 0;
};
Band ToleranceBand(Extended r, Extended c, Extended tolR, Extended tolC, const Loading& l);

}  // namespace rcf::design
