// Percentages and character counts for the design tools' columns.
#include "design/Format.h"

#include <cstdio>

namespace rcf::design {

std::string Percent(double relative) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%+.3f %%", relative * 100);
  const std::string text = buffer;
  return text == "+0.000 %" || text == "-0.000 %" ? "0.000 %" : text;
}

std::size_t Characters(std::string_view utf8) {
  std::size_t n = 0;
  for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

}  // namespace rcf::design
