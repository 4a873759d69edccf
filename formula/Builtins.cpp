// The built-in table: constants, functions with their arities and failure rules, and the
// keywords that are found here only to be refused as operands.
#include "formula/Builtins.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "formula/Checks.h"

namespace rcf::formula_detail {

namespace {

constexpr double TwoTo63 = 0x1p63;

[[noreturn]] void Fail(const CallSite& at) { FailAt(ErrorCalculation, at.Pos); }
double Store(const CallSite& at, Extended x) { return StoreAt(x, at.Pos); }

// The natural logarithm of an extended intermediate: 0 divides by zero, a negative is invalid.
Extended Logarithm(const CallSite& at, Extended u) {
  if (u <= 0) Fail(at);
  return Log(u);
}

// e^y as a double: every t of the hyperbolic functions is rounded to a double before use.
double ExpToDouble(const CallSite& at, double y) { return Store(at, std::exp(y)); }

// Truncation toward zero to a 64-bit integer, converted back to a double.
double TruncToDouble(const CallSite& at, Extended v) {
  const Extended t = Trunc(v);
  if (!(t >= -TwoTo63 && t < TwoTo63)) Fail(at);
  return static_cast<double>(static_cast<std::int64_t>(t));
}

// The direct trigonometric functions. Beyond 2^63 there is no reduction of the argument: sine and
// cosine give 0, and the tangent and cotangent fail. In radians the argument is a double as it
// stands, and the double functions give the result to the last place at a fraction of the
// extended functions' cost.
enum class Trig { Cos, Sin, Tg, Ctg };
template <Trig T>
double Trigonometric(const CallSite& at, double x, double) {
  const Extended f = at.AngleFactor;
  const Extended a = Extended{x} * f;
  if (Abs(a) >= TwoTo63) {
    if (T == Trig::Cos || T == Trig::Sin) return 0;
    Fail(at);
  }
  if (T == Trig::Ctg) {
    const Extended sine = Sin(a);
    if (sine == 0) Fail(at);
    return Store(at, Cos(a) / sine);
  }
  if (f == 1) {
    return Store(at, T == Trig::Cos ? std::cos(x) : T == Trig::Sin ? std::sin(x) : std::tan(x));
  }
  return Store(at, T == Trig::Cos ? Cos(a) : T == Trig::Sin ? Sin(a) : Tan(a));
}

template <bool Cosine>
double ArcCosSin(const CallSite& at, double x, double) {
  const Extended ex = x;
  const Extended q = 1 - ex * ex;
  if (q < 0) Fail(at);
  const Extended root = Sqrt(q);
  return Store(at, (Cosine ? Atan2(root, ex) : Atan2(ex, root)) / at.AngleFactor);
}

template <bool Cosh>
double ChSh(const CallSite& at, double x, double) {
  const double t = ExpToDouble(at, x);
  if (t == 0) Fail(at);
  const Extended u = 1 / Extended{t};
  return Store(at, (Cosh ? t + u : t - u) / 2);
}

// Steps: v = x / s; s = 0 leaves x as it is (frac gives 0).
enum class Step { Frac, Trunc, Round, Floor, Ceil };
template <Step S>
double Stepped(const CallSite& at, double x, double s) {
  if (s == 0) return S == Step::Frac ? 0 : x;
  const Extended v = Extended{x} / s;
  if (S == Step::Frac) return Store(at, (v - Trunc(v)) * s);
  if (S == Step::Round) {
    return Store(at, Extended{static_cast<double>(RoundAt(v, at.Pos))} * s);
  }
  const Extended t = TruncToDouble(at, v);
  const Extended rest = v - Trunc(v);
  if (S == Step::Floor && rest < 0) return Store(at, (t - 1) * s);
  if (S == Step::Ceil && rest > 0) return Store(at, (t + 1) * s);
  return Store(at, t * s);
}

template <bool Odd>
double Parity(const CallSite& at, double x, double) {
  const bool odd = (RoundAt(x, at.Pos) & 1) != 0;
  return odd == Odd ? 1 : 0;
}

double Refuse(const CallSite& at, double, double) { FailAt(ErrorSyntax, at.Pos); }

// Every value is computed in extended precision and rounded to a double once, at the end, unless
// a step says otherwise; where the argument is a double as it stands, the double function of the
// library takes its place (it is as close to the exact value, and many times faster).
using A = Arity;
constexpr std::array<Builtin, 42> Table = {{
    {"pi", A::Constant, [](const CallSite&, double, double) { return 3.141592653589793; }},
    {"e", A::Constant, [](const CallSite&, double, double) { return 2.718281828459045; }},
    {"cos", A::One, &Trigonometric<Trig::Cos>},
    {"sin", A::One, &Trigonometric<Trig::Sin>},
    {"tg", A::One, &Trigonometric<Trig::Tg>},
    {"ctg", A::One, &Trigonometric<Trig::Ctg>},
    {"arccos", A::One, &ArcCosSin<true>},
    {"arcsin", A::One, &ArcCosSin<false>},
    {"arctg", A::One,
     [](const CallSite& at, double x, double) {
       if (at.AngleFactor == 1) return Store(at, std::atan2(x, 1.0));
       return Store(at, Atan2(Extended{x}, Extended{1}) / at.AngleFactor);
     }},
    {"arcctg", A::One,
     [](const CallSite& at, double x, double) {
       if (at.AngleFactor == 1) return Store(at, std::atan2(1.0, x));
       return Store(at, Atan2(Extended{1}, Extended{x}) / at.AngleFactor);
     }},
    {"ch", A::One, &ChSh<true>},
    {"sh", A::One, &ChSh<false>},
    {"th", A::One,
     [](const CallSite& at, double x, double) {
       const Extended t = ExpToDouble(at, 2 * x);  // 2x is exact, or infinite and fails with t
       return Store(at, (t - 1) / (t + 1));
     }},
    {"cth", A::One,
     [](const CallSite& at, double x, double) {
       const Extended t = ExpToDouble(at, 2 * x);
       if (t == 1) Fail(at);
       return Store(at, (t + 1) / (t - 1));
     }},
    {"arcch", A::One,
     [](const CallSite& at, double x, double) {
       const Extended ex = x;
       const Extended q = ex * ex - 1;
       if (q < 0) Fail(at);
       return Store(at, Logarithm(at, ex + Sqrt(q)));
     }},
    {"arcsh", A::One,
     [](const CallSite& at, double x, double) {
       // Odd: computed on |x|, so that a large negative x does not cancel to ln 0.
       const Extended ax = Abs(Extended{x});
       const Extended r = Logarithm(at, ax + Sqrt(ax * ax + 1));
       return Store(at, x < 0 ? -r : r);
     }},
    {"arcth", A::One,
     [](const CallSite& at, double x, double) {
       const Extended d = 1 - Extended{x};
       if (d == 0) Fail(at);
       return Store(at, Logarithm(at, (1 + Extended{x}) / d) / 2);
     }},
    {"arccth", A::One,
     [](const CallSite& at, double x, double) {
       const Extended d = Extended{x} - 1;
       if (d == 0) Fail(at);
       return Store(at, Logarithm(at, (1 + Extended{x}) / d) / 2);
     }},
    {"lg", A::One,
     [](const CallSite& at, double x, double) {
       if (x <= 0) Fail(at);
       return Store(at, std::log10(x));
     }},
    {"ln", A::One,
     [](const CallSite& at, double x, double) {
       if (x <= 0) Fail(at);
       return Store(at, std::log(x));
     }},
    {"exp", A::One, [](const CallSite& at, double x, double) { return Store(at, std::exp(x)); }},
    {"sqr", A::One,
     [](const CallSite& at, double x, double) { return Store(at, Extended{x} * x); }},
    {"sqrt", A::One,
     [](const CallSite& at, double x, double) {
       if (x < 0) Fail(at);
       return Store(at, Sqrt(Extended{x}));
     }},
    {"abs", A::One, [](const CallSite&, double x, double) { return x < 0 ? -x : x; }},
    {"sign", A::One, [](const CallSite&, double x, double) { return x < 0   ? -1
                                                                    : x > 0 ? 1
                                                                            : x; }},
    {"odd", A::One, &Parity<true>},
    {"even", A::One, &Parity<false>},
    {"frac", A::OneOrStep, &Stepped<Step::Frac>},
    {"trunc", A::OneOrStep, &Stepped<Step::Trunc>},
    {"round", A::OneOrStep, &Stepped<Step::Round>},
    {"floor", A::OneOrStep, &Stepped<Step::Floor>},
    {"ceil", A::OneOrStep, &Stepped<Step::Ceil>},
    {"log", A::Two,
     [](const CallSite& at, double x, double s) {
       // The logarithm of s to the base x.
       if (x <= 0 || s <= 0) Fail(at);
       const Extended base = Log2(Extended{x});
       if (base == 0) Fail(at);
       return Store(at, Log2(Extended{s}) / base);
     }},
    {"atan", A::Two,
     [](const CallSite& at, double x, double s) {
       if (at.AngleFactor == 1) return Store(at, std::atan2(x, s));
       return Store(at, Atan2(Extended{x}, Extended{s}) / at.AngleFactor);
     }},
    // Of equal values the first stays.
    {"min", A::TwoOrMore, [](const CallSite&, double x, double s) { return s < x ? s : x; }},
    {"max", A::TwoOrMore, [](const CallSite&, double x, double s) { return s > x ? s : x; }},
    {"and", A::Refused, &Refuse},
    {"or", A::Refused, &Refuse},
    {"xor", A::Refused, &Refuse},
    {"not", A::Refused, &Refuse},
    {"div", A::Refused, &Refuse},
    {"mod", A::Refused, &Refuse},
}};

// A name of at most eight bytes packed into one integer, letters lowered. Or-ing 0x20 lowers
// "A".."Z" and maps no other name byte onto a lower-case letter, so only the same name in another
// case can match a packed table name.
constexpr std::uint64_t Pack(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(name[i]) | 0x20u} << (8 * i);
  }
  return key;
}

// The names are unique, so the order of the search does not matter and a hash can replace it: a
// multiplicative hash into 128 slots that puts no two names into the same slot. It matters where
// a formula is scanned afresh (a text that changes between evaluations): a search through the
// table costs as much as the rest of such a scan.
constexpr std::uint64_t HashFactor = 0x827c4521975ece7;
constexpr std::size_t Slot(std::uint64_t key) { return (key * HashFactor) >> 57; }

struct Slots {
  std::array<std::uint8_t, 128> entry{};  // 1 + table index; 0 for an empty slot
  std::array<std::uint64_t, Table.size()> key{};
};

constexpr Slots MakeSlots() {
  Slots slots;
  for (std::size_t i = 0; i < Table.size(); ++i) {
    const std::uint64_t key = Pack(Table[i].Name);
    if (slots.entry[Slot(key)] != 0) throw "two names share a slot";
    slots.entry[Slot(key)] = static_cast<std::uint8_t>(i + 1);
    slots.key[i] = key;
  }
  return slots;
}

constexpr Slots Lookup = MakeSlots();

}  // namespace

const Builtin* FindBuiltin(std::string_view name) {
  if (name.size() > 8) return nullptr;
  const std::uint64_t key = Pack(name);
  const std::size_t i = Lookup.entry[Slot(key)];
  return i != 0 && Lookup.key[i - 1] == key ? &Table[i - 1] : nullptr;
}

}  // namespace rcf::formula_detail
