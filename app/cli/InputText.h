// Text that comes from outside the tool (arguments, input lines): the UTF-8 check it must pass,
// and how messages quote it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rcf::cli {

// The offset of the first byte that does not start a well-formed UTF-8 sequence (an overlong
// form, a surrogate, a code point above U+10FFFF, a stray or missing continuation byte), or
// nothing when the whole text is well-formed.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

// Longest echo of a user's text in a message, in characters.
inline constexpr std::size_t EchoLimit = 40;

// A well-formed UTF-8 text as a message quotes it: whole when it has at most EchoLimit
// characters, else its first EchoLimit - 1 characters and "…".
std::string Echo(std::string_view utf8);

}  // namespace rcf::cli
