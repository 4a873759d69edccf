// How the formula fuzz targets read their input: a formula text and up to four argument texts,
// separated by NUL bytes.
#pragma once

#include <string_view>
#include <vector>

namespace rcf::fuzz {

// The parts of input between NUL bytes, at most five; the last part runs to the end.
inline std::vector<std::string_view> FormulaParts(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (parts.size() < 5) {
    const std::size_t end = input.find('\0', start);
    parts.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace rcf::fuzz
