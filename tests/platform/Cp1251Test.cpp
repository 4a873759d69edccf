// The Windows-1251 table and the compile-time literal.
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace rcf {
namespace {

TEST(Cp1251Test, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ(std::string("кОм"_cp), "\xEA\xCE\xEC");
  EXPECT_EQ(std::string("Ёё№ A"_cp), "\xA8\xB8\xB9 A");
  EXPECT_EQ(std::string("мкФ"_cp).size(), 3u);
  EXPECT_EQ(std::string(""_cp), "");
}

TEST(Cp1251Test, EveryByteSurvivesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ToCp1251(ToUtf8(one)), one) << b;
  }
}

TEST(Cp1251Test, ConversionsAtTheEdge) {
  const std::pair<std::string, std::string> rows[] = {
      {"Калькулятор RC-фильтра",
       "\xCA\xE0\xEB\xFC\xEA\xF3\xEB\xFF\xF2\xEE\xF0 RC-\xF4\xE8\xEB\xFC\xF2\xF0\xE0"},
      {"€ – —", "\x88 \x96 \x97"},
      {"日本", "??"},      // outside the code page
      {"\xFF\x41", "?A"},  // malformed UTF-8 is replaced, never skipped
      {"\xD0", "?"},       // a sequence cut at the end
  };
  for (const auto& [utf8, cp] : rows) EXPECT_EQ(ToCp1251(utf8), cp) << utf8;
  EXPECT_EQ(ToUtf8("\xCA\xE0\xEB"), "Кал");
}

TEST(Cp1251Test, LowerCaseFoldsLatinAndCyrillicCapitalsOnly) {
  const std::pair<std::string, std::string> rows[] = {
      {"ABCXYZ abc", "abcxyz abc"},
      {"АБВЭЮЯ", "абвэюя"},
      {"ЁЂЃЄЅІЇЈЉЊЋЌЎЏҐ", "ёђѓєѕіїјљњћќўџґ"},
      {"ёжщ 123 №€—", "ёжщ 123 №€—"},
  };
  for (const auto& [upper, lower] : rows) {
    std::string folded = ToCp1251(upper);
    for (char& c : folded) c = LowerCp1251(c);
    EXPECT_EQ(ToUtf8(folded), lower);
  }
}

TEST(Cp1251Test, CaseBlindOrderComparesLowerCaseBytes) {
  struct Row {
    const char* a;
    const char* b;
    bool less;
  };
  const Row rows[] = {
      {"кОм", "КОМ", false}, {"КОМ", "кОм", false}, {"Ом", "кОм", false},
      {"кОм", "Ом", true},   {"МОм", "Ом", true},   {"b", "C", true},
      {"C", "b", false},     {"Z", "а", true},      {"ом", "омега", true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LessNoCase(ToCp1251(r.a), ToCp1251(r.b)), r.less) << r.a << " < " << r.b;
  }
}

}  // namespace
}  // namespace rcf
