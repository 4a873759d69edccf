// Numbers as the design tools print them beside the window's own texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rcf::design {

// A relative error in percent with three decimals and a sign: "+6.157 %"; one that rounds to
// zero has no sign, which would only tell on which side the last bit of the arithmetic fell.
std::string Percent(double relative);

// The characters of a UTF-8 text (not its bytes), for lining up columns.
std::size_t Characters(std::string_view utf8);

}  // namespace rcf::design
