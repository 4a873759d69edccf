// Gain, phase and group delay at a frequency, the charge at a time and the time to a charge.
#include "design/Response.h"

#include <cmath>
#include <numbers>

#include "design/Digits.h"
#include "runtime/NumberText.h"

namespace rcf::design {

Extended LoadedTau(Extended r, Extended c, const Loading& l) { return Thevenin(r, l) * c; }

Readout ResponseAt(Extended tau, Extended gain, FilterKind filter, double frequency) {
  const double x = StoreDouble(2 * Extended(std::numbers::pi) * frequency * tau);  // ωτ
  const double g = StoreDouble(gain);
  Readout out;
  out.groupDelay = StoreDouble(tau / (1 + Extended(x) * x));
  // Written so that neither side of the corner subtracts two large logarithms.
  if (filter == FilterKind::LowPass) {
    out.gainDb = 20 * std::log10(g) - 10 * std::log10(1 + x * x);
    out.phaseDeg = -std::atan(x) * 180 / std::numbers::pi;
  } else {
    out.gainDb = x > 0 ? 20 * std::log10(g) - 10 * std::log10(1 + 1 / (x * x)) : -HUGE_VAL;
    out.phaseDeg = x > 0 ? std::atan(1 / x) * 180 / std::numbers::pi : 90;
  }
  return out;
}

double ChargeAt(Extended tau, double t) { return -std::expm1(-StoreDouble(Extended(t) / tau)); }

double TimeToCharge(Extended tau, double p) { return StoreDouble(tau * -std::log1p(-p)); }

double RoundedDecimals(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  std::string text = FixedText(x, decimals);
  // As whole digits over a power of ten, read in one division (see RoundedSignificant).
  if (const auto dot = text.find('.'); dot != std::string::npos) text.erase(dot, 1);
  const double back = TextToReal(text + "e-" + std::to_string(decimals));
  return back == 0 ? 0.0 : back;  // no "-0": which side of zero it fell is the last place's
}

double RoundedSignificant(double x, int digits) {
  if (x == 0 || !std::isfinite(x)) return x;
  const Digits d = Significant(ExactDigits(x), digits);
  // Whole digits and a power of ten: the reader divides by the power once, which rounds right
  // where "0.dddd" read digit by digit may not.
  const int exponent = d.decade + 1 - digits;
  const std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(exponent);
  return TextToReal(text);
}

std::string ReadoutText(double rounded, int decimals) {
  return FixedText(rounded == 0 ? 0.0 : rounded, decimals);
}

}  // namespace rcf::design
