// Run-time conversions between Windows-1251 and UTF-8, on the table of Cp1251.h.
#include "platform/Cp1251.h"

#include <algorithm>

namespace rcf {

namespace {

constexpr char32_t LowerCodePoint(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
  if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;  // А..Я
  if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;  // Ѐ..Џ, Ё among them
  if (cp == 0x0490) return 0x0491;                     // Ґ
  return cp;
}

constexpr std::array<char, 256> LowerTable = [] {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[static_cast<std::size_t>(b)] =
        UnicodeToCp1251(LowerCodePoint(Cp1251ToUnicode(static_cast<unsigned char>(b))));
  }
  return table;
}();

}  // namespace

char LowerCp1251(char c) { return LowerTable[static_cast<unsigned char>(c)]; }

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerCp1251(x)) < static_cast<unsigned char>(LowerCp1251(y));
  });
}

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  DecodeUtf8(utf8, [&](char32_t cp) { out.push_back(UnicodeToCp1251(cp)); });
  return out;
}

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace rcf
