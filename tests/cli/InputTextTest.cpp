// The UTF-8 check on outside text and the cut of echoed input.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/cli/InputText.h"

namespace rcf::cli {
namespace {

TEST(InputText, FirstInvalidUtf8) {
  const struct {
    std::string text;
    std::optional<std::size_t> at;
  } rows[] = {
      {"", std::nullopt},
      {"1 кОм", std::nullopt},
      {"\x7F\xC2\x80\xDF\xBF", std::nullopt},                  // U+007F, U+0080, U+07FF
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", std::nullopt},  // U+0800, U+D7FF, U+E000
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", std::nullopt},      // U+10000, U+10FFFF
      {"\xC0\xB1", 0},                                         // overlong "1"
      {"\xC1\xBF", 0},
      {"a\xE0\x9F\xBF", 1},       // overlong three bytes
      {"ab\xF0\x8F\xBF\xBF", 2},  // overlong four bytes
      {"\xED\xA0\x80", 0},        // surrogates
      {"\xED\xBF\xBF", 0},
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"x\xFE", 1},
      {"x\xFF", 1},
      {"\x80", 0},   // a continuation byte alone
      {"1\xD0", 1},  // cut sequences
      {"12\xE2\x82", 2},
      {"\xF0\x9F\x98", 0},
      {"\xD0x", 0},
      {"ок\xE2\x82x", 4},
  };
  for (const auto& r : rows) EXPECT_EQ(FirstInvalidUtf8(r.text), r.at) << r.text;
}

TEST(InputText, EchoCutsAtFortyCharacters) {
  const std::string x39(39, 'x'), x40(40, 'x');
  std::string zh40;
  for (int i = 0; i < 40; ++i) zh40 += "Ж";
  EXPECT_EQ(Echo(""), "");
  EXPECT_EQ(Echo(x40), x40);
  EXPECT_EQ(Echo(x40 + "y"), x39 + "…");
  EXPECT_EQ(Echo(std::string(1000000, 'x')), x39 + "…");
  EXPECT_EQ(Echo(zh40), zh40);
  EXPECT_EQ(Echo(zh40 + "Ж"), zh40.substr(0, 78) + "…");
}

}  // namespace
}  // namespace rcf::cli
