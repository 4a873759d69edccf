// Four significant digits with an SI prefix.
#include <gtest/gtest.h>

#include <string>

#include "design/Digits.h"
#include "design/Format.h"
#include "runtime/NumberText.h"

namespace rcf::design {
namespace {

TEST(Format, EngineeringText) {
  const struct {
    double value;
    const char* unit;
    const char* text;
  } rows[] = {{0.001, "Гц", "1.000 мГц"},
              {159235.668789809, "Гц", "159.2 кГц"},
              {1e9, "Гц", "1.000 ГГц"},
              {999.96, "Гц", "1.000 кГц"},
              {999.94, "Гц", "999.9 Гц"},
              {4700, "Ом", "4.700 кОм"},
              {0, "Гц", "0.000 Гц"},
              {-3.388, "Гц", "-3.388 Гц"},
              {995.223, "Гц", "995.2 Гц"},
              {1e-12, "с", "1.000 пс"},
              {2.5e-6, "с", "2.500 мкс"},
              {12.345, "Гц", "12.35 Гц"},
              {0.01, "Гц", "10.00 мГц"},
              {1e-16, "Ф", "0.100 фФ"},
              // Ties and near-ties of the exact decimal value, half away from zero; a carry
              // that makes five digits moves to the next prefix or decade.
              {1000.5, "Гц", "1.001 кГц"},
              {16325, "Гц", "16.33 кГц"},
              {999.95, "Гц", "1.000 кГц"},
              {9999.5, "Гц", "10.00 кГц"},
              {99.995, "Гц", "100.0 Гц"},
              {123450, "Гц", "123.5 кГц"},
              {-1000.5, "Гц", "-1.001 кГц"},
              {0.0009995, "Гц", "999.5 мкГц"}};
  for (const auto& r : rows) EXPECT_EQ(Engineering(r.value, r.unit), r.text) << r.value;
}

TEST(Format, ExactDigitsAndTheirRoundings) {
  // Every digit of the double nearest 0.1, and of a value in the denormal range.
  const Digits tenth = ExactDigits(0.1);
  EXPECT_EQ(tenth.digits, "1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(tenth.decade, -1);
  EXPECT_EQ(ExactDigits(4.9406564584124654e-324).decade, -324);
  EXPECT_EQ(ExactDigits(4700).digits + " " + std::to_string(ExactDigits(4700).decade), "47 3");
  const struct {
    double x;
    int decimals;
    const char* text;
  } fixed[] = {{2.5, 0, "3"},           {-2.5, 0, "-3"},       {0.125, 2, "0.13"},
               {1000.5, 3, "1000.500"}, {0.8408, 4, "0.8408"}, {999.9996, 3, "1000.000"},
               {1e-7, 3, "0.000"},      {-1e-7, 3, "0.000"},   {123456789012.5, 0, "123456789013"}};
  for (const auto& r : fixed) EXPECT_EQ(FixedText(r.x, r.decimals), r.text) << r.x;
  const struct {
    double relative;
    const char* text;
  } percents[] = {
      {0.06157, "+6.157 %"}, {-0.00478, "-0.478 %"}, {-1e-17, "0.000 %"}, {0.000005, "+0.001 %"}};
  for (const auto& r : percents) EXPECT_EQ(Percent(r.relative), r.text) << r.relative;
  for (const auto& [size, text] : {std::pair{0.0123, "±1.230 %"}, {0.000001, "0.000 %"}}) {
    EXPECT_EQ(PercentEitherSide(size), text) << size;
  }
}

TEST(Format, ShortestTextReadsBackThroughTheWindowsReader) {
  for (const double x : {0.1, 1.0, 470.0, 0.0047, 1592.3566878980891, 159.23566878980893,
                         999.9999999999999, 1e-12, 123456789.125}) {
    const std::string text = ShortestText(x);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    // Read back exactly, or the 17 digits that identify the double (less trailing zeros) where
    // the window's reader takes no text back to it.
    std::size_t digits = 0;
    for (std::size_t i = text.find_first_not_of("0."); i < text.size(); ++i) {
      digits += text[i] != '.';
    }
    EXPECT_TRUE(TextToReal(text) == x || (digits <= 17 && std::stod(text) == x)) << text;
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(470), "470");
  EXPECT_EQ(ShortestText(0.0047), "0.0047");
}

TEST(Format, ColumnsLineUpByCharactersNotBytes) {
  const std::vector<std::string> lines =
      Columns({{"a", "1.5 кОм", "1"}, {"heading"}, {"bb", "16 Ом", "100"}}, {false, false, true});
  EXPECT_EQ(lines[0], "a   1.5 кОм    1");
  EXPECT_EQ(lines[1], "heading");
  EXPECT_EQ(lines[2], "bb  16 Ом    100");
}

}  // namespace
}  // namespace rcf::design
