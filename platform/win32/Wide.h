// Texts at the Windows edge: the system's Windows-1251 bytes and UTF-8 to and from the UTF-16
// that the wide-character calls take. The code page itself is platform/Cp1251.h.
#pragma once

#include <string>
#include <string_view>

namespace rcf::platform::win32 {

std::wstring Cp1251ToWide(std::string_view cp1251);
// Characters outside the code page become '?'.
std::string WideToCp1251(std::wstring_view wide);
// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);

}  // namespace rcf::platform::win32
