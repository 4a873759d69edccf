// Fuzzes the number text conversions: arbitrary bytes into the text readers, arbitrary doubles,
// widths and decimals into the writers, and the round trip of RealToText through TextToReal.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/NumberText.h"
#include "tests/runtime/TextToRealSteps.h"

namespace {

void Check(bool ok, const char* what, double x) {
  if (!ok) {
    std::fprintf(stderr, "%s failed for %.17g\n", what, x);
    std::abort();
  }
}

void ReadText(std::string_view text) {
  rcf::TextToInt(text);
  rcf::HexToInt(text);
  rcf::LowerAscii(text);
  bool failed = false;
  double x = 0;
  try {
    x = rcf::TextToReal(text);
    Check(std::isfinite(x), "TextToReal gives a finite value", x);
  } catch (const rcf::FloatFailure& failure) {
    failed = true;
    Check(failure.kind() == rcf::FloatFailure::Kind::Overflow, "TextToReal fails only by overflow",
          0);
  }
  // The shortcuts of TextToReal give the bits of the step-by-step rule, or fail alike.
  try {
    const double steps = rcf::steps::TextToReal(text);
    Check(!failed && std::memcmp(&steps, &x, sizeof x) == 0, "TextToReal as step by step", x);
  } catch (const rcf::FloatFailure&) {
    Check(failed, "TextToReal fails where the step-by-step rule fails", x);
  }
}

// The fixed-point text fills at least the width; the fixed form has exactly the decimals asked
// for, the scientific form (from about 1.33e36 on) p = width - 8 significant digits, 2..18.
void CheckFixed(const std::string& fixed, double x, std::int32_t width, std::int32_t decimals) {
  const auto w = static_cast<std::size_t>(std::clamp(width, 0, 255));
  const auto d = static_cast<std::size_t>(std::clamp(decimals, 0, 216));
  Check(fixed.size() >= w && !fixed.empty(), "RealToFixed fills the width", x);
  const std::size_t first = fixed.find_first_not_of(' ');
  Check(first != std::string::npos, "RealToFixed writes more than blanks", x);
  const std::string body = fixed.substr(first);
  const std::size_t e = body.find('E');
  if (!std::isfinite(x) || e == std::string::npos) {
    Check(first == 0 || fixed.size() == w, "RealToFixed pads only up to the width", x);
  }
  if (!std::isfinite(x)) return;
  if (e == std::string::npos) {
    const std::size_t point = body.find('.');
    const std::size_t digits = point == std::string::npos ? 0 : body.size() - point - 1;
    Check(digits == d && (d > 0) == (point != std::string::npos), "RealToFixed decimals", x);
    Check(std::fabs(x) < 1.4e36, "RealToFixed fixed form below 2^120", x);
  } else {
    const std::size_t p = static_cast<std::size_t>(std::clamp(width - 8, 2, 18));
    Check(std::fabs(x) >= 1.3e36, "RealToFixed scientific form from 2^120", x);
    Check(fixed.size() == std::max(w, p + 8) && e + 6 == body.size(),
          "RealToFixed scientific width and four exponent digits", x);
    Check(body.find('.') == (body[0] == '-' ? 2u : 1u) && e - body.find('.') - 1 == p - 1,
          "RealToFixed scientific digits", x);
  }
}

void WriteReal(double x, std::int32_t width, std::int32_t decimals) {
  const std::string fixed = rcf::RealToFixed(x, width, decimals);
  CheckFixed(fixed, x, width, decimals);
  if (!std::isfinite(x)) return;
  const std::string text = rcf::RealToText(x);
  Check(text.find_first_not_of("-0123456789.") == std::string::npos, "RealToText plain digits", x);
  double back;
  try {
    back = rcf::TextToReal(text);
  } catch (const rcf::FloatFailure&) {
    // The 15-digit text of the very largest doubles rounds up past the double range.
    Check(std::fabs(x) > 1.79769313486231e308, "round trip overflows only at the top", x);
    return;
  }
  // 15 significant digits survive; each digit read rounds once more, so allow a few more units
  // in the 15th digit for long texts. Denormals carry fewer digits of their own.
  if (std::fabs(x) >= 1e-290) {
    Check(std::fabs(back - x) <= std::fabs(x) * 2e-14, "round trip within 15 digits", x);
  } else {
    Check(std::fabs(back - x) <= 1e-290 * 2e-14 + std::fabs(x) * 2e-14, "denormal round trip", x);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  if ((mode & 1) == 0) {
    ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
  }
  if (size < sizeof(double) + 2) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  // Widths and decimals beyond the limits are clamped by the writer; negative ones too.
  const auto width = static_cast<std::int32_t>(static_cast<std::int8_t>(data[8])) * 3;
  const auto decimals = static_cast<std::int32_t>(static_cast<std::int8_t>(data[9])) * 3;
  WriteReal(x, width, decimals);
  return 0;
}
