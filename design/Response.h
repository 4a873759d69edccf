// The filter's physical response as a designer reads it off: gain, phase and group delay at a
// frequency, the capacitor's charge at a time and the time to a charge. These use 2π, not the
// window's 3.14, and the machine's logarithm, arctangent and exponential.
#pragma once

#include <string>

#include "design/Circuit.h"

namespace rcf::design {

// The time constant the capacitor charges with: C times the resistance it sees under the loading.
Extended LoadedTau(Extended r, Extended c, const Loading& l);

// At frequency f (hertz) of the first-order filter with time constant tau and pass gain g:
// low-pass g / (1 + jωτ), high-pass g jωτ / (1 + jωτ). The gain in dB, the phase in degrees and
// the group delay τ / (1 + (ωτ)²) in seconds, which is the same for both.
struct Readout {
  double gainDb = 0, phaseDeg = 0, groupDelay = 0;
};
Readout ResponseAt(Extended tau, Extended gain, FilterKind filter, double frequency);

// The capacitor's charge at time t after a step, as a fraction: 1 − e^(−t/τ).
double ChargeAt(Extended tau, double t);
// The time the charge takes to reach a fraction p (0 ≤ p < 1): τ · ln(1 / (1 − p)).
double TimeToCharge(Extended tau, double p);

// The libraries' last place differs between targets; the readouts are shown rounded well above
// it, to these, so that every target prints the same: the double nearest the rounded text.
double RoundedDecimals(double x, int decimals);
double RoundedSignificant(double x, int digits);

// A rounded readout as it is printed, with its decimals: no sign on a zero, whose side of zero
// is only the library's last place.
std::string ReadoutText(double rounded, int decimals);

}  // namespace rcf::design
