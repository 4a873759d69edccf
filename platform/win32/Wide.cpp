// UTF-16 <-> Windows-1251 through the program's one code-page table, and UTF-16 <-> UTF-8.
#include "platform/win32/Wide.h"

#include "platform/Cp1251.h"

namespace rcf::platform::win32 {

namespace {

// Each code point of a UTF-16 text; a lone surrogate stands for U+FFFD.
template <class Sink>
void DecodeUtf16(std::wstring_view wide, Sink&& sink) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(wide[i]);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size()) {
      const char32_t low = static_cast<char16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        sink(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    sink(unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : unit);
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::wstring Cp1251ToWide(std::string_view cp1251) {
  std::wstring out;
  out.reserve(cp1251.size());
  // Every character of the code page lies in the Basic Multilingual Plane: one unit each.
  for (char c : cp1251) out += static_cast<wchar_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string WideToCp1251(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  DecodeUtf16(wide, [&](char32_t cp) { out += UnicodeToCp1251(cp); });
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  DecodeUtf16(wide, [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  DecodeUtf8(utf8, [&](char32_t cp) {
    if (cp < 0x10000) {
      out += static_cast<wchar_t>(cp);
    } else {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    }
  });
  return out;
}

}  // namespace rcf::platform::win32
