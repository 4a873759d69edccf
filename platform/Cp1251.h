// Windows-1251 <-> UTF-8: the one conversion table of the program. Texts inside the system are
// Windows-1251 bytes; source files and the outside world (Qt, the terminal) speak Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rcf {

namespace cp1251_detail {

// Unicode code points of the bytes 0x80..0xFF; 0x98 has no character and maps to U+0098.
inline constexpr std::array<char16_t, 128> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  //
};

inline constexpr char Unmappable = '?';

}  // namespace cp1251_detail

// Unicode code point of one Windows-1251 byte.
constexpr char32_t Cp1251ToUnicode(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{cp1251_detail::HighHalf[byte - 0x80]};
}

// Windows-1251 byte of a code point, or '?' when the code page has none.
constexpr char UnicodeToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (std::size_t i = 0; i < cp1251_detail::HighHalf.size(); ++i) {
    if (cp1251_detail::HighHalf[i] == cp) return static_cast<char>(0x80 + i);
  }
  return cp1251_detail::Unmappable;
}

// Calls sink(code point) for each character of a UTF-8 text; a malformed sequence yields U+FFFD
// per offending byte, so no input is ever dropped silently or read past its end.
template <class Sink>
constexpr void DecodeUtf8(std::string_view utf8, Sink&& sink) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    const int extra = b0 < 0x80             ? 0
                      : (b0 & 0xE0) == 0xC0 ? 1
                      : (b0 & 0xF0) == 0xE0 ? 2
                      : (b0 & 0xF8) == 0xF0 ? 3
                                            : -1;
    char32_t cp = b0 & (extra <= 0 ? 0x7F : 0x3F >> extra);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      sink(char32_t{0xFFFD});
      ++i;
      continue;
    }
    sink(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// The lower-case form of a Windows-1251 byte: Latin and Cyrillic capitals fold, anything else
// stays as it is.
char LowerCp1251(char c);
// Case-blind order of two Windows-1251 texts: byte order of their lower-case forms. Sorted lists
// use it on every backend, so that they put Cyrillic items in the same order.
bool LessNoCase(std::string_view a, std::string_view b);

// UTF-8 -> Windows-1251; characters outside the code page become '?'.
std::string ToCp1251(std::string_view utf8);
// Windows-1251 -> UTF-8.
std::string ToUtf8(std::string_view cp1251);

// A Windows-1251 text made at compile time from a UTF-8 literal: "кОм"_cp.
template <std::size_t N>
struct Cp1251Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
  operator std::string() const { return std::string(view()); }  // NOLINT: meant to convert
  operator std::string_view() const { return view(); }          // NOLINT: meant to convert
};

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT: literal operator argument
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

template <Utf8Literal S>
consteval auto operator""_cp() {
  Cp1251Text<sizeof(S.chars)> out;
  DecodeUtf8(std::string_view(S.chars, sizeof(S.chars) - 1),
             [&](char32_t cp) { out.bytes[out.size++] = UnicodeToCp1251(cp); });
  return out;
}

}  // namespace rcf
