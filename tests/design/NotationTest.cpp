// Engineering notation in and out: exact component texts for the window, refused forms with
// their reasons, and four significant digits with an SI prefix.
#include <gtest/gtest.h>

#include <string>

#include "design/Format.h"
#include "design/Notation.h"

namespace rcf::design {
namespace {

TEST(Notation, ReadsComponentsExactly) {
  const struct {
    Kind kind;
    const char* value;
    const char* unit;
    const char* text;  // as the window's box gets it
    int listUnit;
    double si;
  } rows[] = {
      {Kind::Resistance, "4k7", "", "4.7", 1, 4700},
      {Kind::Resistance, "4.7k", "", "4.7", 1, 4700},
      {Kind::Resistance, "4.7K", "", "4.7", 1, 4700},
      {Kind::Resistance, "4.7kΩ", "", "4.7", 1, 4700},
      {Kind::Resistance, "4.7", "kΩ", "4.7", 1, 4700},
      {Kind::Resistance, "4.7", "KOHM", "4.7", 1, 4700},
      {Kind::Resistance, "1M", "", "1", 2, 1e6},
      {Kind::Resistance, "1meg", "", "1", 2, 1e6},
      {Kind::Resistance, "2.2", "MОм", "2.2", 2, 2.2e6},
      {Kind::Resistance, "1", "МОм", "1", 2, 1e6},
      {Kind::Resistance, "10R", "", "10", 0, 10},
      {Kind::Resistance, "4R7", "", "4.7", 0, 4.7},
      {Kind::Resistance, "470", "Ohm", "470", 0, 470},
      {Kind::Resistance, "470", "", "470", 0, 470},
      {Kind::Resistance, "1e3", "", "1", 1, 1000},
      {Kind::Resistance, ".5k", "", "500", 0, 500},
      {Kind::Resistance, "1k5", "ом", "1.5", 1, 1500},
      {Kind::Resistance, "0.0100k", "", "10", 0, 10},
      {Kind::Capacitance, "100n", "", "100", 1, 1e-7},
      {Kind::Capacitance, "2u2", "", "2.2", 0, 2.2e-6},
      {Kind::Capacitance, "2.2µF", "", "2.2", 0, 2.2e-6},
      {Kind::Capacitance, "2.2uF", "", "2.2", 0, 2.2e-6},
      {Kind::Capacitance, "2.2", "UF", "2.2", 0, 2.2e-6},
      {Kind::Capacitance, "10p", "", "10", 2, 1e-11},
      {Kind::Capacitance, "4n7", "", "4.7", 1, 4.7e-9},
      {Kind::Capacitance, "100", "нФ", "100", 1, 1e-7},
      {Kind::Capacitance, "1mF", "", "1000", 0, 1e-3},
      {Kind::Capacitance, "1F", "", "1000000", 0, 1},
      {Kind::Capacitance, "0.5p", "", "0.5", 2, 5e-13},
  };
  for (const auto& r : rows) {
    const auto read = ReadQuantity(r.kind, r.value, r.unit);
    const std::string where = std::string(r.value) + " " + r.unit;
    ASSERT_TRUE(std::holds_alternative<Component>(read))
        << where << ": " << std::get<std::string>(read);
    const Component& c = std::get<Component>(read);
    EXPECT_EQ(c.text, r.text) << where;
    EXPECT_EQ(c.unit, r.listUnit) << where;
    EXPECT_EQ(c.value, r.si) << where;
  }
}

TEST(Notation, RefusesWhatItCannotReadSafely) {
  const struct {
    Kind kind;
    const char* value;
    const char* unit;
    const char* message;
  } rows[] = {
      {Kind::Resistance, "1m", "",
       "resistance: '1m': a lone 'm' is ambiguous (milli or mega? write M or meg for megohms)"},
      {Kind::Resistance, "1", "mohm",
       "resistance: '1 mohm': a lone 'm' is ambiguous (milli or mega? write M or meg for "
       "megohms)"},
      {Kind::Resistance, "2м", "",
       "resistance: '2м': a lone 'м' is ambiguous (milli or mega? "
       "write M or meg for megohms)"},
      {Kind::Capacitance, "1MF", "",
       "capacitance: '1MF': a lone 'M' is ambiguous (milli or the old micro? write m F or u F)"},
      {Kind::Resistance, "4k7k", "", "resistance: not a value: '4k7k'"},
      {Kind::Resistance, "4.7k7", "", "resistance: not a value: '4.7k7'"},
      {Kind::Resistance, "4k7", "k", "resistance: not a value: '4k7 k'"},
      {Kind::Resistance, "1", "k", "resistance: not a value: '1 k'"},
      {Kind::Resistance, "1", "uF", "resistance: not a value: '1 uF'"},
      {Kind::Resistance, "k", "", "resistance: not a value: 'k'"},
      {Kind::Resistance, "-1k", "", "resistance: not a value: '-1k'"},
      {Kind::Resistance, "1,5k", "", "resistance: not a value: '1,5k'"},
      {Kind::Capacitance, "100nk", "", "capacitance: not a value: '100nk'"},
      {Kind::Capacitance, "100n", "nF", "capacitance: not a value: '100n nF'"},
      {Kind::Capacitance, "1", "ohm", "capacitance: not a value: '1 ohm'"},
  };
  for (const auto& r : rows) {
    const auto read = ReadQuantity(r.kind, r.value, r.unit);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << r.value << " " << r.unit;
    EXPECT_EQ(std::get<std::string>(read), r.message);
  }
}

TEST(Notation, UnitWords) {
  for (const char* w : {"kΩ", "Ohm", "OHM", "кОм", "МОм", "megohm", "mohm", "R"}) {
    EXPECT_EQ(IsUnitWord(Kind::Resistance, w), std::string(w) != "R") << w;
  }
  for (const char* w : {"uF", "µF", "нФ", "pf", "F", "MF"}) {
    EXPECT_TRUE(IsUnitWord(Kind::Capacitance, w)) << w;
  }
  for (const char* w : {"k", "1k", "uF2", "--json"}) {
    EXPECT_FALSE(IsUnitWord(Kind::Resistance, w)) << w;
  }
}

TEST(Notation, Frequencies) {
  const struct {
    const char* text;
    double hz;
  } rows[] = {{"1k", 1000},   {"1kHz", 1000}, {"1 000", -1},        {"2.5MHz", 2.5e6},
              {"1mHz", 1e-3}, {"1e3", 1000},  {"159.2кГц", 159200}, {"1GHZ", 1e9},
              {"50", 50},     {"1k5", 1500},  {"1x", -1},           {"Hz", -1}};
  for (const auto& r : rows) {
    const auto read = ReadFrequency(r.text);
    if (r.hz < 0) {
      EXPECT_TRUE(std::holds_alternative<std::string>(read)) << r.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(read)) << r.text;
      EXPECT_EQ(std::get<double>(read), r.hz) << r.text;
    }
  }
}

// The tolerance options of calc and solve and the window's tolerance boxes read percentages alike.
TEST(Notation, Percentages) {
  const struct {
    const char* text;
    double percent;  // negative: refused
  } rows[] = {{"5", 5},    {"5%", 5},    {" 5 % ", 5},     {"+2.5", 2.5}, {".5", 0.5},
              {"1e1", 10}, {"0", 0},     {"49.99", 49.99}, {"50", -1},    {"60%", -1},
              {"-1", -1},  {"5,", -1},   {"", -1},         {"%", -1},     {"5%%", -1},
              {"1e", -1},  {"five", -1}, {"0x10", -1},     {"inf", -1},   {"nan", -1}};
  for (const auto& r : rows) {
    const auto read = ReadPercent(r.text);
    if (r.percent < 0) {
      EXPECT_FALSE(read.has_value()) << '"' << r.text << '"';
    } else {
      ASSERT_TRUE(read.has_value()) << '"' << r.text << '"';
      EXPECT_EQ(*read, static_cast<long double>(r.percent) / 100) << r.text;
    }
  }
}

TEST(Notation, EngineeringText) {
  const struct {
    double value;
    const char* unit;
    const char* text;
  } rows[] = {{0.001, "Гц", "1.000 мГц"},  {159235.668789809, "Гц", "159.2 кГц"},
              {1e9, "Гц", "1.000 ГГц"},    {999.96, "Гц", "1.000 кГц"},
              {999.94, "Гц", "999.9 Гц"},  {4700, "Ом", "4.700 кОм"},
              {0, "Гц", "0.000 Гц"},       {-3.388, "Гц", "-3.388 Гц"},
              {995.223, "Гц", "995.2 Гц"}, {1e-12, "с", "1.000 пс"},
              {2.5e-6, "с", "2.500 мкс"},  {12.345, "Гц", "12.35 Гц"},
              {0.01, "Гц", "10.00 мГц"},   {1e-16, "Ф", "0.100 фФ"}};
  for (const auto& r : rows) EXPECT_EQ(Engineering(r.value, r.unit), r.text) << r.value;
}

}  // namespace
}  // namespace rcf::design
