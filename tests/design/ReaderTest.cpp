// The one reader: exact component texts for the window, refused forms with their faults,
// frequencies and percentages; the UTF-8 check on outside text and how messages quote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "design/Reader.h"

namespace rcf::design {
namespace {

// A text's blank-separated words, as a command line gives them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  return words;
}

TEST(Reader, ReadsComponentsExactly) {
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

// Words split at blanks, as a command line gives them: what the window's boxes get.
TEST(Reader, ComponentsAsTheWindowIsGivenThem) {
  const struct {
    Kind kind;
    const char* words;
    const char* text;
    int unit;
  } rows[] = {
      {Kind::Resistance, "4.7 kohm", "4.7", 1}, {Kind::Resistance, "4.7 кОм", "4.7", 1},
      {Kind::Resistance, "4.7 KOHM", "4.7", 1}, {Kind::Resistance, "4k7", "4.7", 1},
      {Kind::Resistance, "4.7 kΩ", "4.7", 1},   {Kind::Resistance, "4.7kΩ", "4.7", 1},
      {Kind::Resistance, "R47", "0.47", 0},     {Kind::Resistance, "0R1", "0.1", 0},
      {Kind::Resistance, "1M", "1", 2},         {Kind::Resistance, "470 Ohm", "470", 0},
      {Kind::Resistance, "-5 ohm", "-5", 0},    {Kind::Resistance, "1e3 ohm", "1e3", 0},
      {Kind::Resistance, "4,7 kΩ", "", -1},     {Kind::Capacitance, "n47", "470", 2},
      {Kind::Capacitance, "100n", "100", 1},    {Kind::Capacitance, "10 µF", "10", 0},
      {Kind::Capacitance, "100 nf", "100", 1},  {Kind::Capacitance, "2.2 пФ", "2.2", 2},
      {Kind::Capacitance, "1.5 nF", "1.5", 1},  {Kind::Capacitance, "0 uf", "0", 0},
  };
  for (const auto& r : rows) {
    const auto read = ReadComponent(r.kind, Words(r.words), "part");
    if (r.unit < 0) {
      EXPECT_TRUE(std::holds_alternative<ValueError>(read)) << r.words;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Reading>(read))
        << r.words << ": " << std::get<ValueError>(read).message;
    const Reading& c = std::get<Reading>(read);
    EXPECT_EQ(c.component.text, r.text) << r.words;
    EXPECT_EQ(c.component.unit, r.unit) << r.words;
  }
  // The value is the one the box reads from the text it is handed, whichever way it was written.
  const auto value = [](Kind kind, const char* words) {
    return std::get<Reading>(ReadComponent(kind, Words(words), "part")).value;
  };
  EXPECT_EQ(value(Kind::Resistance, "4k7"), value(Kind::Resistance, "4.7 kohm"));
  EXPECT_EQ(value(Kind::Capacitance, "n47"), value(Kind::Capacitance, "470 pf"));
}

TEST(Reader, EveryRefusalSaysWhichFault) {
  const struct {
    Kind kind;
    const char* words;
    Fault fault;
    const char* message;
  } rows[] = {
      {Kind::Resistance, "1m", Fault::Ambiguous,
       "R: ambiguous: '1m' (a lone 'm' is milli or mega: write M or meg for megohms)"},
      {Kind::Resistance, "1 mohm", Fault::Ambiguous,
       "R: ambiguous: '1 mohm' (a lone 'm' is milli or mega: write M or meg for megohms)"},
      {Kind::Resistance, "2м", Fault::Ambiguous,
       "R: ambiguous: '2м' (a lone 'м' is milli or mega: write M or meg for megohms)"},
      {Kind::Capacitance, "1MF", Fault::Ambiguous,
       "R: ambiguous: '1MF' (a lone 'M' is milli or the old micro: write m F or u F)"},
      {Kind::Resistance, "4k7k", Fault::NotANumber, "R: not a number: '4k7k'"},
      {Kind::Resistance, "4.7k7", Fault::NotANumber, "R: not a number: '4.7k7'"},
      {Kind::Resistance, "k", Fault::NotANumber, "R: not a number: 'k'"},
      {Kind::Resistance, "abc ohm", Fault::NotANumber, "R: not a number: 'abc ohm'"},
      {Kind::Resistance, "1,5k", Fault::NotANumber, "R: not a number: '1,5k'"},
      {Kind::Capacitance, "100nk", Fault::NotANumber, "R: not a number: '100nk'"},
      {Kind::Resistance, "4k7 k", Fault::NoUnit,
       "R: no unit: '4k7 k' (its last word is no unit of resistance)"},
      {Kind::Resistance, "1 k", Fault::NoUnit, "R: no unit: '1 k' (a prefix without its unit)"},
      {Kind::Resistance, "1 uF", Fault::NoUnit,
       "R: no unit: '1 uF' (its last word is no unit of resistance)"},
      {Kind::Capacitance, "100n nF", Fault::NoUnit,
       "R: no unit: '100n nF' (its last word is no unit of capacitance)"},
      {Kind::Resistance, "50", Fault::NoUnit, "R: no unit: '50' (write 4.7 kohm, 4k7 or 4.7 kΩ)"},
      {Kind::Capacitance, "100", Fault::NoUnit, "R: no unit: '100' (write 100 nf, 100n or 100 nF)"},
      {Kind::Resistance, "1e400 ohm", Fault::OutOfRange,
       "R: out of range: '1e400 ohm' (beyond the doubles)"},
      {Kind::Resistance, "1e4932 kohm", Fault::OutOfRange,
       "R: out of range: '1e4932 kohm' (beyond the doubles)"},
      {Kind::Resistance, "1e400k", Fault::OutOfRange,
       "R: out of range: '1e400k' (beyond the doubles)"},
      {Kind::Resistance, "-1k", Fault::OutOfRange, "R: out of range: '-1k' (negative)"},
      {Kind::Capacitance, "1e-330p", Fault::OutOfRange,
       "R: out of range: '1e-330p' (beyond the doubles)"},
      {Kind::Resistance, "\x1b[2J ohm", Fault::NotANumber, "R: not a number: '\\e[2J ohm'"},
  };
  for (const auto& r : rows) {
    const auto read = ReadComponent(r.kind, Words(r.words), "R");
    ASSERT_TRUE(std::holds_alternative<ValueError>(read)) << r.words;
    EXPECT_EQ(std::get<ValueError>(read).fault, r.fault) << r.words;
    EXPECT_EQ(std::get<ValueError>(read).message, r.message);
  }
}

// Two to four operands; of three, the unit belongs to the value before it.
TEST(Reader, Pairs) {
  const struct {
    const char* operands;
    const char* r;
    const char* c;
  } rows[] = {{"1 kohm 1 uf", "1", "1"},     {"4k7 100n", "4.7", "100"},
              {"4.7 kΩ 100n", "4.7", "100"}, {"4k7 100 nF", "4.7", "100"},
              {"4k7", nullptr, nullptr},     {"1 kohm 1 uf 1", nullptr, nullptr}};
  for (const auto& row : rows) {
    const auto read = ReadPair(Words(row.operands));
    if (row.r == nullptr) {
      EXPECT_TRUE(std::holds_alternative<ValueError>(read)) << row.operands;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<PairReading>(read)) << row.operands;
    EXPECT_EQ(std::get<PairReading>(read).r.component.text, row.r) << row.operands;
    EXPECT_EQ(std::get<PairReading>(read).c.component.text, row.c) << row.operands;
  }
}

TEST(Reader, RangeChecks) {
  const auto read = [](const char* words) {
    return std::get<Reading>(ReadComponent(Kind::Resistance, Words(words), "load"));
  };
  const auto check = [&](const char* words, bool zero) {
    return CheckRange(read(words), "load", 1e-3, 1e9, zero, "0.001 Ом to 1000 МОм", Words(words));
  };
  EXPECT_FALSE(check("50 ohm", false));
  EXPECT_FALSE(check("0 ohm", true));
  EXPECT_FALSE(check("1000 megohm", false));
  EXPECT_EQ(check("0 ohm", false)->fault, Fault::OutOfRange);
  EXPECT_EQ(check("1e-308 ohm", false)->message,
            "load: out of range: '1e-308 ohm' (0.001 Ом to 1000 МОм)");
  EXPECT_EQ(check("1e308 ohm", true)->fault, Fault::OutOfRange);
  EXPECT_EQ(check("-1 ohm", true)->fault, Fault::OutOfRange);
}

// A part within its kind's limits: a value typed at a limit passes though it reads a hair beyond
// it, one beyond is refused with the limits, and the reader's own refusals come through as they
// are.
TEST(Reader, PartsWithinTheirLimits) {
  const struct {
    Kind kind;
    const char* words;
    bool zeroAllowed;
    const char* refusal;  // empty: read
  } rows[] = {
      {Kind::Resistance, "1e-6 kohm", false, ""},
      {Kind::Resistance, "1000 megohm", false, ""},
      {Kind::Resistance, "0 ohm", true, ""},
      {Kind::Capacitance, "1000000 uf", false, ""},
      {Kind::Capacitance, "0.001 pf", false, ""},
      {Kind::Resistance, "0 ohm", false, "R: out of range: '0 ohm' (0.001 Ом to 1000 МОм)"},
      {Kind::Resistance, "-1 ohm", true, "R: out of range: '-1 ohm' (0.001 Ом to 1000 МОм)"},
      {Kind::Resistance, "1001 МОм", false, "R: out of range: '1001 МОм' (0.001 Ом to 1000 МОм)"},
      {Kind::Capacitance, "0.0009 pf", false,
       "R: out of range: '0.0009 pf' (0.001 пФ to 1000000 мкФ)"},
      {Kind::Resistance, "50", true, "R: no unit: '50' (write 4.7 kohm, 4k7 or 4.7 kΩ)"},
      {Kind::Resistance, "-1k", true, "R: out of range: '-1k' (negative)"},
  };
  for (const auto& row : rows) {
    const auto read = ReadPart(row.kind, Words(row.words), "R", row.zeroAllowed);
    if (*row.refusal == '\0') {
      EXPECT_TRUE(std::holds_alternative<Reading>(read)) << row.words;
    } else {
      ASSERT_TRUE(std::holds_alternative<ValueError>(read)) << row.words;
      EXPECT_EQ(std::get<ValueError>(read).message, row.refusal);
    }
  }
}

TEST(Reader, WindowNumbers) {
  for (const char* text : {"4.7", "-4.7", "+1", ".5", "1.", "1e3", "1E-3", "1 e 3", "0"}) {
    EXPECT_TRUE(WindowNumber(text)) << text;
  }
  for (const char* text : {"", "4,7", "1-2", "abc", "0x1p3", "4k7", "%1", "1e400", "e3", "."}) {
    EXPECT_FALSE(WindowNumber(text)) << text;
  }
}

TEST(Reader, UnitWords) {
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

TEST(Reader, Frequencies) {
  const struct {
    const char* text;
    double hz;  // -1: refused for the fault
    Fault fault = Fault::NotANumber;
  } rows[] = {{"1k", 1000},
              {"1kHz", 1000},
              {"1 kHz", 1000},
              {"2.5 МГц", 2.5e6},
              {"2.5MHz", 2.5e6},
              {"1mHz", 1e-3},
              {"1e3", 1000},
              {"159.2кГц", 159200},
              {"1GHZ", 1e9},
              {"50", 50},
              {"1k5", 1500},
              {"1 000", -1, Fault::NoUnit},
              {"1 k", -1, Fault::NoUnit},
              {"1x", -1, Fault::NotANumber},
              {"Hz", -1, Fault::NotANumber},
              {"-5k", -1, Fault::OutOfRange},
              {"1e400", -1, Fault::OutOfRange},
              {"1e-400", -1, Fault::OutOfRange}};
  for (const auto& r : rows) {
    const auto read = ReadFrequency(Words(r.text));
    if (r.hz < 0) {
      ASSERT_TRUE(std::holds_alternative<ValueError>(read)) << r.text;
      EXPECT_EQ(std::get<ValueError>(read).fault, r.fault) << r.text;
      EXPECT_TRUE(std::get<ValueError>(read).message.starts_with("frequency: ")) << r.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(read)) << r.text;
      EXPECT_EQ(std::get<double>(read), r.hz) << r.text;
    }
  }
}

// Times for calc's charge readout: a bare number is seconds, prefixes down to pico, either script.
TEST(Reader, Times) {
  const struct {
    const char* text;
    double seconds;  // negative: refused with the fault
    Fault fault = Fault::NotANumber;
  } rows[] = {{"2", 2},
              {"0.5 сек", 0.5},
              {"1m", 1e-3},
              {"10 ms", 10e-3},
              {"10 мс", 10e-3},
              {"4.7 мкс", 4.7e-6},
              {"2us", 2e-6},
              {"3 µs", 3e-6},
              {"100n", 100e-9},
              {"5 ps", 5e-12},
              {"1 S", 1},
              {"0", 0},
              {"-1", -1, Fault::OutOfRange},
              {"1 kohm", -1, Fault::NoUnit},
              {"five", -1, Fault::NotANumber},
              {"1e400", -1, Fault::OutOfRange}};
  for (const auto& r : rows) {
    const auto read = ReadTime(Words(r.text));
    if (r.seconds < 0) {
      ASSERT_TRUE(std::holds_alternative<ValueError>(read)) << r.text;
      EXPECT_EQ(std::get<ValueError>(read).fault, r.fault) << r.text;
      EXPECT_TRUE(std::get<ValueError>(read).message.starts_with("time: ")) << r.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(read)) << r.text;
      EXPECT_EQ(std::get<double>(read), r.seconds) << r.text;
    }
  }
}

// A charge to reach: under 100 %, the double nearest its fraction.
TEST(Reader, Charges) {
  const struct {
    const char* text;
    double fraction;  // negative: refused
  } rows[] = {{"99", 0.99},      {"99.9", 0.999}, {"63.2 %", 0.632}, {"0", 0},   {"+50", 0.5},
              {"99.99", 0.9999}, {"100", -1},     {"150", -1},       {"-1", -1}, {"1O", -1}};
  for (const auto& r : rows) {
    const auto read = ReadCharge(r.text);
    if (r.fraction < 0) {
      EXPECT_FALSE(read.has_value()) << r.text;
    } else {
      ASSERT_TRUE(read.has_value()) << r.text;
      EXPECT_EQ(*read, r.fraction) << r.text;
    }
  }
}

// The tolerance options of calc and solve and the window's tolerance boxes read percentages alike.
TEST(Reader, Percentages) {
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
      EXPECT_TRUE(*read == Extended(r.percent) / 100) << r.text;
    }
  }
}

TEST(Reader, FirstInvalidUtf8) {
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

TEST(Reader, EchoCutsAtFortyCharacters) {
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
}  // namespace rcf::design
