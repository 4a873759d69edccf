// Reading values exactly (a digit string and a power of ten, never a rounded double first): the
// window's own form, engineering notation, frequencies and percentages; and quoting user text.
#include "design/Reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <tuple>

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
constexpr Word TimePrefixes[] = {
    {"мк", -6, true}, {"m", -3, true}, {"м", -3, true}, {"u", -6, true},  {"µ", -6, false},
    {"μ", -6, false}, {"n", -9, true}, {"н", -9, true}, {"p", -12, true}, {"п", -12, true}};
constexpr Word TimeUnits[] = {{"sec", 0, true}, {"сек", 0, true}, {"s", 0, true}, {"с", 0, true}};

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
  bool negative = false;
  bool marked = false;  // a prefix or a unit says what the number counts
};

struct Tables {
  std::span<const Word> prefixes, units;
  std::span<const std::string_view> ambiguous;
  std::string_view what;  // what the refusal of an ambiguous letter explains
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

// A refusal before the operand's name and text are put to it.
struct Refusal {
  Fault fault;
  std::string detail;  // said in brackets after the quoted text, or empty
};

// number := [sign] (digits ["." {digit}] | "." digits | prefix digits)
//           [exponent | prefix digits] [prefix] [unit]
// exponent := ("e" | "E") ["+" | "-"] digits
// The unit, with its prefix when the number has none, may also stand in a word of its own. The
// sign is read only so that a negative value can be called out of range.
std::variant<Exact, Refusal> ReadExact(const Tables& t, std::string_view text,
                                       std::string_view unitWord) {
  const Refusal notANumber{Fault::NotANumber, {}};
  Exact x;
  if (text.starts_with('-') || text.starts_with('+')) {
    x.negative = text[0] == '-';
    text.remove_prefix(1);
  }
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
  std::string_view rest = text.substr(i);
  bool prefixed = false;
  const Word* p = point ? nullptr : Match(rest, t.prefixes);
  const bool prefixPoint = p && p->text.size() < rest.size() && IsDigit(rest[p->text.size()]);
  if (!any && !(prefixPoint && !point)) return notANumber;
  const bool exponent = any && rest.size() > 1 && (rest[0] == 'e' || rest[0] == 'E') &&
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
  } else if (prefixPoint) {
    // "4k7", "R47": the prefix stands where the decimal point would.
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
    const bool apart = word.data() == unitWord.data();
    if (const auto a = Ambiguous(t, word)) {
      return Refusal{Fault::Ambiguous,
                     "a lone '" + std::string(*a) + "' is " +
                         (t.what == "resistance" ? "milli or mega: write M or meg for megohms"
                                                 : "milli or the old micro: write m F or u F")};
    }
    const auto s = ReadSuffix(t.prefixes, t.units, word);
    if (!s || (s->prefix && prefixed)) {
      if (!apart) return notANumber;
      return Refusal{Fault::NoUnit, "its last word is no unit of " + std::string(t.what)};
    }
    if (apart && !s->unit) {  // "4.7 k" names no unit
      return Refusal{Fault::NoUnit, "a prefix without its unit"};
    }
    x.exponent += s->exponent;
    prefixed = prefixed || s->prefix;
    x.marked = x.marked || s->prefix || s->unit;
  }
  x.marked = x.marked || prefixed;
  const auto first = x.digits.find_first_not_of('0');
  x.digits = first == std::string::npos ? "0" : x.digits.substr(first);
  if (x.digits == "0") x.exponent = 0;
  return x;
}

// The double nearest the exact value; HUGE_VAL or 0 beyond the doubles.
double ValueOf(const Exact& x) {
  const std::string scientific = x.digits + "e" + std::to_string(x.exponent);
  // strtod, not from_chars: Emscripten's C++ library has no from_chars for doubles. The text has
  // no decimal point, so the locale plays no part.
  errno = 0;
  const double v = std::strtod(scientific.c_str(), nullptr);
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return x.exponent > 0 ? HUGE_VAL : 0;
  return v;
}

// Whether the exact value is beyond the doubles, or so small that it reads as zero.
bool BeyondDoubles(const Exact& x) {
  const double v = ValueOf(x);
  return std::isinf(v) || (v == 0 && x.digits != "0");
}

std::string Shown(std::span<const std::string_view> words) {
  std::string shown;
  for (std::size_t i = 0; i < words.size(); ++i)
    shown += (i > 0 ? " " : "") + std::string(words[i]);
  return Echo(shown);
}

std::string_view FaultText(Fault f) {
  switch (f) {
    case Fault::NoUnit:
      return "no unit";
    case Fault::NotANumber:
      return "not a number";
    case Fault::OutOfRange:
      return "out of range";
    case Fault::Ambiguous:
      return "ambiguous";
  }
  return "not a number";
}

ValueError Refused(std::string_view what, std::span<const std::string_view> words,
                   const Refusal& r) {
  std::string message =
      std::string(what) + ": " + std::string(FaultText(r.fault)) + ": '" + Shown(words) + "'";
  if (!r.detail.empty()) message += " (" + r.detail + ")";
  return {r.fault, message};
}

// The component in the unit of the window's list it reads best in, its text the exact decimal;
// empty text when the number would be a long row of zeros that nobody reads.
Component ComponentOfExact(Kind kind, const Exact& x) {
  Component c;
  c.value = ValueOf(x);
  c.unit = UnitFor(kind, c.value);
  const int shift = x.exponent - UnitExponent(kind, c.unit);
  c.text = x.digits == "0"             ? std::string("0")
           : shift > 40 || shift < -60 ? std::string()
                                       : PlainText(x.digits, shift);
  return c;
}

// A text as the window's box reads it: no number, a number beyond the doubles, or its value.
struct BoxNumber {
  bool number = false, beyond = false;
  double value = 0;
};
BoxNumber ReadBoxNumber(std::string_view text) {
  BoxNumber n;
  const std::string lowered = LowerAscii(text);
  if (!NumberForm(lowered)) return n;
  n.number = true;
  try {
    n.value = TextToReal(lowered);
  } catch (const FloatFailure&) {
    n.beyond = true;  // the box treats a number beyond the double range as no number
  }
  return n;
}

// Whether an ASCII word is the alias in any case, without a lowered copy.
bool SameLetters(std::string_view word, std::string_view alias) {
  if (word.size() != alias.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] + 32) : word[i];
    if (c != alias[i]) return false;
  }
  return true;
}

constexpr Word WindowAliases[2][3] = {{{"ohm", 0, true}, {"kohm", 0, true}, {"megohm", 0, true}},
                                      {{"uf", 0, true}, {"nf", 0, true}, {"pf", 0, true}}};

}  // namespace

bool WindowNumber(std::string_view text) {
  const BoxNumber n = ReadBoxNumber(text);
  return n.number && !n.beyond;
}

std::optional<int> ListUnit(Kind kind, std::string_view word) {
  const int k = kind == Kind::Resistance ? 0 : 1;
  for (int i = 0; i < 3; ++i) {
    // The aliases are ASCII, so folding Latin capitals is the ASCII lowering the lists allow.
    if (word == UnitName(kind, i) || SameLetters(word, WindowAliases[k][i].text)) return i;
  }
  return std::nullopt;
}

std::variant<Reading, ValueError> ReadComponent(Kind kind, std::span<const std::string_view> words,
                                                std::string_view what) {
  if (words.empty() || words.size() > 2) {
    return ValueError{Fault::NotANumber, std::string(what) + ": not a number: expected a value" +
                                             " and at most a unit, got '" + Shown(words) + "'"};
  }
  if (words.size() == 2) {
    const auto unit = ListUnit(kind, words[1]);
    const BoxNumber n = unit ? ReadBoxNumber(words[0]) : BoxNumber{};
    if (n.beyond) return Refused(what, words, {Fault::OutOfRange, "beyond the doubles"});
    if (n.number) {
      Reading r;
      r.value = ScaleDown(n.value, -UnitExponent(kind, *unit));
      r.component = {std::string(words[0]), *unit, static_cast<double>(r.value)};
      return r;
    }
  }
  const Tables t = TablesFor(kind);
  for (const std::string_view w : words) {
    // Far longer than any value anybody writes: a number of a thousand digits is no value.
    if (w.size() > 100) return Refused(what, words, {Fault::NotANumber, {}});
  }
  auto read = ReadExact(t, words[0], words.size() == 2 ? words[1] : std::string_view());
  if (const auto* r = std::get_if<Refusal>(&read)) return Refused(what, words, *r);
  const Exact& x = std::get<Exact>(read);
  if (!x.marked) {
    return Refused(what, words,
                   {Fault::NoUnit, kind == Kind::Resistance ? "write 4.7 kohm, 4k7 or 4.7 kΩ"
                                                            : "write 100 nf, 100n or 100 nF"});
  }
  if (x.negative && x.digits != "0") return Refused(what, words, {Fault::OutOfRange, "negative"});
  if (BeyondDoubles(x)) return Refused(what, words, {Fault::OutOfRange, "beyond the doubles"});
  Reading r;
  r.component = ComponentOfExact(kind, x);
  const BoxNumber n = ReadBoxNumber(r.component.text);
  if (r.component.text.empty() || !n.number || n.beyond) {
    return Refused(what, words, {Fault::OutOfRange, "beyond the window's units"});
  }
  r.value = ScaleDown(n.value, -UnitExponent(kind, r.component.unit));
  return r;
}

std::variant<PairReading, ValueError> ReadPair(std::span<const std::string_view> operands) {
  std::span<const std::string_view> r, c;
  if (operands.size() == 4) {
    r = operands.subspan(0, 2);
    c = operands.subspan(2);
  } else if (operands.size() == 2) {
    r = operands.subspan(0, 1);
    c = operands.subspan(1);
  } else if (operands.size() == 3) {
    const bool unitAfterR = IsUnitWord(Kind::Resistance, operands[1]);
    r = operands.subspan(0, unitAfterR ? 2 : 1);
    c = operands.subspan(unitAfterR ? 2 : 1);
  } else {
    return ValueError{Fault::NotANumber, "expected R [RUNIT] C [CUNIT], got " +
                                             std::to_string(operands.size()) + " operands"};
  }
  PairReading pair;
  for (const auto& [kind, words, out] :
       {std::tuple{Kind::Resistance, r, &pair.r}, std::tuple{Kind::Capacitance, c, &pair.c}}) {
    auto read = ReadComponent(kind, words, kind == Kind::Resistance ? "resistance" : "capacitance");
    if (auto* e = std::get_if<ValueError>(&read)) return *e;
    *out = std::get<Reading>(read);
  }
  return pair;
}

std::optional<ValueError> CheckRange(const Reading& read, std::string_view what, double low,
                                     double high, bool zeroAllowed, std::string_view range,
                                     std::span<const std::string_view> words) {
  const Extended v = read.value;
  if ((zeroAllowed && v == 0) || InRange(v, low, high)) return std::nullopt;
  return Refused(what, words, {Fault::OutOfRange, std::string(range)});
}

std::variant<Reading, ValueError> ReadPart(Kind kind, std::span<const std::string_view> words,
                                           std::string_view what, bool zeroAllowed) {
  auto read = ReadComponent(kind, words, what);
  if (const auto* r = std::get_if<Reading>(&read)) {
    const bool isR = kind == Kind::Resistance;
    if (auto refused = CheckRange(*r, what, isR ? MinR : MinC, isR ? MaxR : MaxC, zeroAllowed,
                                  LimitsText(kind), words)) {
      return *std::move(refused);
    }
  }
  return read;
}

bool IsUnitWord(Kind kind, std::string_view word) {
  const Tables t = TablesFor(kind);
  const auto s = ReadSuffix(t.prefixes, t.units, word);
  return (s && s->unit) || Ambiguous(t, word).has_value() || ListUnit(kind, word).has_value();
}

std::variant<Component, std::string> ReadQuantity(Kind kind, std::string_view value,
                                                  std::string_view unit) {
  const std::string_view words[] = {value, unit};
  const auto shown = std::span(words, unit.empty() ? 1 : 2);
  const char* what = kind == Kind::Resistance ? "resistance" : "capacitance";
  auto read = ReadExact(TablesFor(kind), value, unit);
  if (const auto* r = std::get_if<Refusal>(&read)) return Refused(what, shown, *r).message;
  const Exact& x = std::get<Exact>(read);
  if (x.negative && x.digits != "0") {
    return Refused(what, shown, {Fault::OutOfRange, "negative"}).message;
  }
  return ComponentOfExact(kind, x);
}

namespace {

// A plain quantity of one or two words in the unit of the tables; a bare number is in that unit.
std::variant<double, ValueError> ReadMeasure(const Tables& t,
                                             std::span<const std::string_view> words) {
  const std::string_view what = t.what;
  if (words.empty() || words.size() > 2) {
    return ValueError{Fault::NotANumber, std::string(what) +
                                             ": not a number: expected a value and at most"
                                             " a unit, got '" +
                                             Shown(words) + "'"};
  }
  for (const std::string_view w : words) {
    if (w.size() > 100) return Refused(what, words, {Fault::NotANumber, {}});
  }
  auto read = ReadExact(t, words[0], words.size() == 2 ? words[1] : std::string_view());
  if (const auto* r = std::get_if<Refusal>(&read)) return Refused(what, words, *r);
  const Exact& x = std::get<Exact>(read);
  if (x.negative && x.digits != "0") return Refused(what, words, {Fault::OutOfRange, "negative"});
  if (BeyondDoubles(x)) return Refused(what, words, {Fault::OutOfRange, "beyond the doubles"});
  return ValueOf(x);
}

}  // namespace

std::variant<double, ValueError> ReadFrequency(std::span<const std::string_view> words) {
  return ReadMeasure({FrequencyPrefixes, FrequencyUnits, {}, "frequency"}, words);
}

std::variant<double, ValueError> ReadTime(std::span<const std::string_view> words) {
  return ReadMeasure({TimePrefixes, TimeUnits, {}, "time"}, words);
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
namespace {

// The plain number of a percentage's text, without the blanks, the "+" and the "%".
std::optional<std::string> PercentNumber(std::string_view text) {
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
  return std::string(text);
}

}  // namespace

std::optional<Extended> ReadPercent(std::string_view text) {
  const auto number = PercentNumber(text);
  if (!number) return std::nullopt;
  // strtod, not from_chars: Emscripten's C++ library has no from_chars for doubles; the program
  // keeps the "C" locale, whose point is ".".
  const double v = std::strtod(number->c_str(), nullptr);
  if (!(v >= 0 && v < 50)) return std::nullopt;
  return Extended(v) / 100;
}

std::optional<double> ReadCharge(std::string_view text) {
  const auto number = PercentNumber(text);
  if (!number) return std::nullopt;
  // Read as hundredths in one correctly rounded step: 99.9 % is the double nearest 0.999.
  const double v = std::strtod((*number + "e-2").c_str(), nullptr);
  if (!(v >= 0 && v < 1)) return std::nullopt;
  return v;
}

namespace {

// The length of the well-formed sequence at text[i], or 0 when there is none. The ranges of the
// second byte rule out overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const auto b0 = byte(0);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;  // a continuation byte, C0, C1 or F5..FF
  }
  if (i + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The text with its control characters (C0, DEL and, as UTF-8, C1) written as escapes.
std::string Escaped(std::string_view utf8) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const bool c1 =
        b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (b >= 0x20 && b != 0x7F && !c1) {
      out += static_cast<char>(b);
      continue;
    }
    switch (b) {
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case 0x1B:
        out += "\\e";
        break;
      default:
        if (c1) {
          const auto n = static_cast<unsigned char>(utf8[++i]);
          out += "\\u00";
          out += Hex[n >> 4];
          out += Hex[n & 15];
        } else {
          out += "\\x";
          out += Hex[b >> 4];
          out += Hex[b & 15];
        }
    }
  }
  return out;
}

}  // namespace

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::nullopt;
}

std::string Echo(std::string_view utf8) {
  std::size_t characters = 0;
  std::size_t cut = utf8.size();  // where the first EchoLimit - 1 characters end
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters == EchoLimit - 1) cut = i;
    if (++characters > EchoLimit) return Escaped(utf8.substr(0, cut)) + "…";
  }
  return Escaped(utf8);
}

}  // namespace rcf::design
