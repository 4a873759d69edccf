// Fuzzes the number text conversions: arbitrary bytes into the text readers, arbitrary doubles,
// widths and decimals into the writers, and the round trip of RealToText through TextToReal.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/NumberText.h"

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
  try {
    const double x = rcf::TextToReal(text);
    Check(std::isfinite(x), "TextToReal gives a finite value", x);
  } catch (const rcf::FloatFailure& failure) {
    Check(failure.kind() == rcf::FloatFailure::Kind::Overflow, "TextToReal fails only by overflow",
          0);
  }
}

void WriteReal(double x, std::int32_t width, std::int32_t decimals) {
  const std::string fixed = rcf::RealToFixed(x, width, decimals);
  Check(!fixed.empty(), "RealToFixed writes something", x);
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
