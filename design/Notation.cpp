// Reading engineering notation exactly (a digit string and a power of ten, never a rounded
// double first) and writing four significant digits with an SI prefix.
#include "design/Notation.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

// A prefix or unit as written; anyCase words match in any case of Latin and Cyrillic letters.
struct Word {
  std::string_view text;
  int exponent;
  bool anyCase;
};

constexpr Word ResistancePrefixes[] = {{"meg", 6, true}, {"k", 3, true},  {"к", 3, true},
                                       {"M", 6, false},  {"М", 6, false}, {"G", 9, true},
                                       {"Г", 9, true},   {"R", 0, true}};
constexpr Word CapacitancePrefixes[] = {
    {"мк", -6, true}, {"p", -12, true}, {"п", -12, true}, {"n", -9, true},  {"н", -9, true},
    {"u", -6, true},  {"µ", -6, false}, {"μ", -6, false}, {"m", -3, false}, {"м", -3, false}};
constexpr Word FrequencyPrefixes[] = {{"k", 3, true},   {"к", 3, true},  {"M", 6, false},
                                      {"М", 6, false},  {"G", 9, true},  {"Г", 9, true},
                                      {"m", -3, false}, {"м", -3, false}};
constexpr Word ResistanceUnits[] = {
    {"ohms", 0, true}, {"ohm", 0, true}, {"ом", 0, true}, {"Ω", 0, false}, {"Ω", 0, false}};
constexpr Word CapacitanceUnits[] = {{"f", 0, true}, {"ф", 0, true}};
constexpr Word FrequencyUnits[] = {{"hz", 0, true}, {"гц", 0, true}};

// A lone "m" before a resistor's unit, or "M" before a capacitor's: milli or mega, milli or the
// old micro. Refused rather than guessed.
constexpr std::string_view AmbiguousR[] = {"m", "м"};
constexpr std::string_view AmbiguousC[] = {"M", "М"};

// Latin and Cyrillic capitals to small letters, in UTF-8; everything else as it is.
std::string Folded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 'A' && b <= 'Z') {
      out += static_cast<char>(b + 32);
    } else if (b == 0xD0 && i + 1 < text.size()) {
      const auto n = static_cast<unsigned char>(text[i + 1]);
      if (n >= 0x90 && n <= 0x9F) {  // А..П
        out += '\xD0';
        out += static_cast<char>(n + 0x20);
      } else if (n >= 0xA0 && n <= 0xAF) {  // Р..Я
        out += '\xD1';
        out += static_cast<char>(n - 0x20);
      } else {
        out += text.substr(i, 2);
      }
      ++i;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

bool StartsWith(std::string_view text, const Word& w) {
  if (text.size() < w.text.size()) return false;
  const std::string_view head = text.substr(0, w.text.size());
  return w.anyCase ? Folded(head) == Folded(w.text) : head == w.text;
}

const Word* Match(std::string_view text, std::span<const Word> words) {
  for (const Word& w : words) {
    if (StartsWith(text, w)) return &w;
  }
  return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number read exactly: value = digits * 10^exponent.
struct Exact {
  std::string digits;
  int exponent = 0;
};

struct Tables {
  std::span<const Word> prefixes, units;
  std::span<const std::string_view> ambiguous;
  std::string_view what;
};

Tables TablesFor(Kind kind) {
  if (kind == Kind::Resistance)
    return {ResistancePrefixes, ResistanceUnits, AmbiguousR, "resistance"};
  return {CapacitancePrefixes, CapacitanceUnits, AmbiguousC, "capacitance"};
}

// A word that is [prefix] [unit] and nothing else: its prefix's power of ten and whether it
// names the unit; nothing for any other word.
struct Suffix {
  int exponent = 0;
  bool unit = false;
  bool prefix = false;
};
std::optional<Suffix> ReadSuffix(std::span<const Word> prefixes, std::span<const Word> units,
                                 std::string_view word) {
  Suffix s;
  const auto unitRest = [&](std::string_view rest) -> bool {
    if (rest.empty()) return true;
    const Word* u = Match(rest, units);
    s.unit = u && u->text.size() == rest.size();
    return s.unit;
  };
  if (unitRest(word)) return s;
  if (const Word* p = Match(word, prefixes)) {
    s.exponent = p->exponent;
    s.prefix = true;
    if (unitRest(word.substr(p->text.size()))) return s;
  }
  return std::nullopt;
}

// Whether the word is a lone ambiguous letter, alone or before the unit.
std::optional<std::string_view> Ambiguous(const Tables& t, std::string_view word) {
  for (const std::string_view a : t.ambiguous) {
    if (!word.starts_with(a)) continue;
    const std::string_view rest = word.substr(a.size());
    const Word* u = Match(rest, t.units);
    if (rest.empty() || (u && u->text.size() == rest.size())) return a;
  }
  return std::nullopt;
}

// number := (digits ["." {digit}] | "." digits) [exponent | prefix digits] [prefix] [unit]
// exponent := ("e" | "E") ["+" | "-"] digits
// The unit, with its prefix when the number has none, may also stand in a word of its own.
std::variant<Exact, std::string> ReadExact(const Tables& t, std::string_view text,
                                           std::string_view unitWord) {
  const std::string shown =
      std::string(text) + (unitWord.empty() ? "" : " " + std::string(unitWord));
  const auto bad = [&] { return std::string(t.what) + ": not a value: '" + shown + "'"; };
  Exact x;
  std::size_t i = 0;
  bool point = false, any = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      x.digits += text[i];
      if (point) --x.exponent;
      any = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return bad();
  std::string_view rest = text.substr(i);
  bool prefixed = false;
  const bool exponent = rest.size() > 1 && (rest[0] == 'e' || rest[0] == 'E') &&
                        (IsDigit(rest[1]) || ((rest[1] == '+' || rest[1] == '-') &&
                                              rest.size() > 2 && IsDigit(rest[2])));
  if (exponent) {
    std::size_t j = 1;
    const bool negative = rest[j] == '-';
    if (rest[j] == '+' || rest[j] == '-') ++j;
    int e = 0;
    for (; j < rest.size() && IsDigit(rest[j]); ++j) {
      if (e < 100000) e = e * 10 + (rest[j] - '0');
    }
    x.exponent += negative ? -e : e;
    rest.remove_prefix(j);
  } else if (const Word* p = Match(rest, t.prefixes);
             p && !point && p->text.size() < rest.size() && IsDigit(rest[p->text.size()])) {
    // "4k7": the prefix stands where the decimal point would.
    x.exponent += p->exponent;
    std::size_t j = p->text.size();
    for (; j < rest.size() && IsDigit(rest[j]); ++j) {
      x.digits += rest[j];
      --x.exponent;
    }
    rest.remove_prefix(j);
    prefixed = true;
  }
  for (const std::string_view word : {rest, unitWord}) {
    if (word.empty()) continue;
    if (const auto a = Ambiguous(t, word)) {
      return std::string(t.what) + ": '" + shown + "': a lone '" + std::string(*a) +
             "' is ambiguous (" +
             (t.what == "resistance" ? "milli or mega? write M or meg for megohms"
                                     : "milli or the old micro? write m F or u F") +
             ")";
    }
    const auto s = ReadSuffix(t.prefixes, t.units, word);
    if (!s || (s->prefix && prefixed)) return bad();
    if (word.data() == unitWord.data() && !s->unit) return bad();  // "4.7 k" names no unit
    x.exponent += s->exponent;
    prefixed = prefixed || s->prefix;
  }
  const auto first = x.digits.find_first_not_of('0');
  x.digits = first == std::string::npos ? "0" : x.digits.substr(first);
  if (x.digits == "0") x.exponent = 0;
  return x;
}

double ValueOf(const Exact& x) {
  const std::string scientific = x.digits + "e" + std::to_string(x.exponent);
  // strtod, not from_chars: Emscripten's C++ library has no from_chars for doubles. The text has
  // no decimal point, so the locale plays no part.
  errno = 0;
  const double v = std::strtod(scientific.c_str(), nullptr);
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return x.exponent > 0 ? HUGE_VAL : 0;
  return v;
}

}  // namespace

std::variant<Component, std::string> ReadQuantity(Kind kind, std::string_view value,
                                                  std::string_view unit) {
  auto read = ReadExact(TablesFor(kind), value, unit);
  if (auto* message = std::get_if<std::string>(&read)) return *message;
  const Exact& x = std::get<Exact>(read);
  Component c;
  c.value = ValueOf(x);
  c.unit = UnitFor(kind, c.value);
  // Far beyond the lists' units the text would be a long row of zeros that nobody reads.
  const int shift = x.exponent - UnitExponent(kind, c.unit);
  c.text = x.digits == "0"             ? std::string("0")
           : shift > 40 || shift < -60 ? std::string()
                                       : PlainText(x.digits, shift);
  return c;
}

bool IsUnitWord(Kind kind, std::string_view word) {
  const Tables t = TablesFor(kind);
  const auto s = ReadSuffix(t.prefixes, t.units, word);
  return (s && s->unit) || Ambiguous(t, word).has_value();
}

std::variant<double, std::string> ReadFrequency(std::string_view text) {
  const Tables t{FrequencyPrefixes, FrequencyUnits, {}, "frequency"};
  // A sign is read so that a negative frequency can be called what it is.
  const bool negative = text.starts_with("-");
  if (negative || text.starts_with("+")) text.remove_prefix(1);
  auto read = ReadExact(t, text, {});
  if (auto* message = std::get_if<std::string>(&read)) return *message;
  const double v = ValueOf(std::get<Exact>(read));
  return negative ? -v : v;
}

// number := (digit {digit} ["." {digit}] | "." digit {digit}) [exponent]
// exponent := ("e" | "E") ["+" | "-"] digit {digit}
bool IsPlainNumber(std::string_view t) {
  const auto digit = [&t](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  std::size_t i = 0, digits = 0;
  for (; digit(i); ++i) ++digits;
  if (i < t.size() && t[i] == '.') {
    for (++i; digit(i); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  return i == t.size();
}

// percent := {blank} ["+"] number {blank} ["%" {blank}]
std::optional<long double> ReadPercent(std::string_view text) {
  const auto trim = [&text] {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  };
  trim();
  if (text.ends_with('%')) {
    text.remove_suffix(1);
    trim();
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  if (!IsPlainNumber(text)) return std::nullopt;
  // strtod, not from_chars: Emscripten's C++ library has no from_chars for doubles; the program
  // keeps the "C" locale, whose point is ".".
  const std::string digits(text);
  const double v = std::strtod(digits.c_str(), nullptr);
  if (!(v >= 0 && v < 50)) return std::nullopt;
  return static_cast<long double>(v) / 100;
}

}  // namespace rcf::design
