// The built-in table: constants, functions with their arities and failure rules, and the
// keywords that are found here only to be refused as operands.
#include "formula/Builtins.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace rcf::formula_detail {

namespace {

// In table order; the order fixes the argument forms (see EvaluateBuiltin).
enum Id : std::uint8_t {
  Cos,
  Sin,
  Tg,
  Ctg,
  ArcCos,
  ArcSin,
  ArcTg,
  ArcCtg,
  Ch,
  Sh,
  Th,
  Cth,
  ArcCh,
  ArcSh,
  ArcTh,
  ArcCth,
  Lg,
  Ln,
  Exp,
  Sqr,
  Sqrt,
  Abs,
  Sign,
  Odd,
  Even,
  Frac,  // Frac..Ceil: one argument and an optional step
  Trunc,
  Round,
  Floor,
  Ceil,
  Log,  // Log, Atan: exactly two
  Atan,
  Min,  // Min, Max: two or more
  Max,
  KeywordAnd,  // keywords: refused
  KeywordOr,
  KeywordXor,
  KeywordNot,
  KeywordDiv,
  KeywordMod,
  Pi,
  E,
};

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

struct Entry {
  std::uint64_t key;
  Id id;
};

constexpr std::array<Entry, 42> Table = {{
    {Pack("pi"), Pi},          {Pack("e"), E},
    {Pack("cos"), Cos},        {Pack("sin"), Sin},
    {Pack("tg"), Tg},          {Pack("ctg"), Ctg},
    {Pack("arccos"), ArcCos},  {Pack("arcsin"), ArcSin},
    {Pack("arctg"), ArcTg},    {Pack("arcctg"), ArcCtg},
    {Pack("ch"), Ch},          {Pack("sh"), Sh},
    {Pack("th"), Th},          {Pack("cth"), Cth},
    {Pack("arcch"), ArcCh},    {Pack("arcsh"), ArcSh},
    {Pack("arcth"), ArcTh},    {Pack("arccth"), ArcCth},
    {Pack("lg"), Lg},          {Pack("ln"), Ln},
    {Pack("exp"), Exp},        {Pack("sqr"), Sqr},
    {Pack("sqrt"), Sqrt},      {Pack("abs"), Abs},
    {Pack("sign"), Sign},      {Pack("odd"), Odd},
    {Pack("even"), Even},      {Pack("frac"), Frac},
    {Pack("trunc"), Trunc},    {Pack("round"), Round},
    {Pack("floor"), Floor},    {Pack("ceil"), Ceil},
    {Pack("log"), Log},        {Pack("atan"), Atan},
    {Pack("min"), Min},        {Pack("max"), Max},
    {Pack("and"), KeywordAnd}, {Pack("or"), KeywordOr},
    {Pack("xor"), KeywordXor}, {Pack("not"), KeywordNot},
    {Pack("div"), KeywordDiv}, {Pack("mod"), KeywordMod},
}};

// The names are unique, so the order of the search does not matter and a hash can replace it:
// a multiplicative hash into 128 slots that puts no two names into the same slot.
constexpr std::uint64_t HashFactor = 0x827c4521975ece7;
constexpr std::size_t Slot(std::uint64_t key) { return (key * HashFactor) >> 57; }

struct Slots {
  std::array<const Entry*, 128> entries{};
};

constexpr Slots MakeSlots() {
  Slots slots;
  for (const Entry& e : Table) {
    if (slots.entries[Slot(e.key)] != nullptr) throw "two names share a slot";
    slots.entries[Slot(e.key)] = &e;
  }
  return slots;
}

constexpr Slots Lookup = MakeSlots();

const Entry* Find(std::string_view name) {
  if (name.size() > 8) return nullptr;
  const std::uint64_t key = Pack(name);
  const Entry* entry = Lookup.entries[Slot(key)];
  return entry != nullptr && entry->key == key ? entry : nullptr;
}

constexpr Extended TwoTo63 = 9223372036854775808.0L;

// The natural logarithm of an extended intermediate: 0 divides by zero, a negative is invalid.
Extended Logarithm(const Parser& p, Extended u) {
  if (u <= 0) p.Fail(ErrorCalculation);
  return std::log(u);
}

// e^y as a double: every t of the hyperbolic functions is rounded to a double before use.
double ExpToDouble(const Parser& p, double y) { return p.Store(std::exp(y)); }

// Truncation toward zero to a 64-bit integer, converted back to a double.
double TruncToDouble(const Parser& p, Extended v) {
  const Extended t = std::trunc(v);
  if (!(t >= -TwoTo63 && t < TwoTo63)) p.Fail(ErrorCalculation);
  return static_cast<double>(static_cast<std::int64_t>(t));
}

// Every value here is computed in extended precision and rounded to a double once, at the end,
// unless a step says otherwise; where the argument is a double as it stands, the double function
// of the library takes its place (it is as close to the exact value, and many times faster).
// Failures are reported at the current token, the one after the last argument.
double Compute(const Parser& p, Id id, double x, double s) {
  const Extended f = p.AngleFactor();
  const Extended ex = x;
  switch (id) {
    case Cos:
    case Sin:
    case Tg:
    case Ctg: {
      const Extended a = ex * f;
      // Beyond 2^63 there is no reduction of the argument: sine and cosine give 0, and the
      // tangent and cotangent fail.
      if (std::fabs(a) >= TwoTo63) {
        if (id == Cos || id == Sin) return 0;
        p.Fail(ErrorCalculation);
      }
      if (id == Ctg) {
        const Extended sine = std::sin(a);
        if (sine == 0) p.Fail(ErrorCalculation);
        return p.Store(std::cos(a) / sine);
      }
      // In radians the argument is a double as it stands, and the double functions give the
      // result to the last place at a fraction of the extended functions' cost.
      if (f == 1) {
        return p.Store(id == Cos ? std::cos(x) : id == Sin ? std::sin(x) : std::tan(x));
      }
      return p.Store(id == Cos ? std::cos(a) : id == Sin ? std::sin(a) : std::tan(a));
    }
    case ArcCos:
    case ArcSin: {
      const Extended q = 1 - ex * ex;
      if (q < 0) p.Fail(ErrorCalculation);
      const Extended root = std::sqrt(q);
      return p.Store((id == ArcCos ? std::atan2(root, ex) : std::atan2(ex, root)) / f);
    }
    case ArcTg:
      if (f == 1) return p.Store(std::atan2(x, 1.0));
      return p.Store(std::atan2(ex, Extended{1}) / f);
    case ArcCtg:
      if (f == 1) return p.Store(std::atan2(1.0, x));
      return p.Store(std::atan2(Extended{1}, ex) / f);
    case Ch:
    case Sh: {
      const double t = ExpToDouble(p, x);
      if (t == 0) p.Fail(ErrorCalculation);
      const Extended u = 1 / Extended{t};
      return p.Store((id == Ch ? t + u : t - u) / 2);
    }
    case Th:
    case Cth: {
      const Extended t = ExpToDouble(p, 2 * x);  // 2x is exact, or infinite and fails with t
      if (id == Th) return p.Store((t - 1) / (t + 1));
      if (t == 1) p.Fail(ErrorCalculation);
      return p.Store((t + 1) / (t - 1));
    }
    case ArcCh: {
      const Extended q = ex * ex - 1;
      if (q < 0) p.Fail(ErrorCalculation);
      return p.Store(Logarithm(p, ex + std::sqrt(q)));
    }
    case ArcSh: {
      // Odd: computed on |x|, so that a large negative x does not cancel to ln 0.
      const Extended ax = std::fabs(ex);
      const Extended r = Logarithm(p, ax + std::sqrt(ax * ax + 1));
      return p.Store(x < 0 ? -r : r);
    }
    case ArcTh:
    case ArcCth: {
      const Extended d = id == ArcTh ? 1 - ex : ex - 1;
      if (d == 0) p.Fail(ErrorCalculation);
      return p.Store(Logarithm(p, (1 + ex) / d) / 2);
    }
    case Lg:
      if (x <= 0) p.Fail(ErrorCalculation);
      return p.Store(std::log10(x));
    case Ln:
      if (x <= 0) p.Fail(ErrorCalculation);
      return p.Store(std::log(x));
    case Exp:
      return p.Store(std::exp(x));
    case Sqr:
      return p.Store(ex * ex);
    case Sqrt:
      if (x < 0) p.Fail(ErrorCalculation);
      return p.Store(std::sqrt(ex));
    case Abs:
      return x < 0 ? -x : x;
    case Sign:
      return x < 0 ? -1 : x > 0 ? 1 : x;
    case Odd:
    case Even: {
      const bool odd = (p.Round(ex) & 1) != 0;
      return odd == (id == Odd) ? 1 : 0;
    }
    case Frac:
    case Trunc:
    case Round:
    case Floor:
    case Ceil: {
      if (s == 0) return id == Frac ? 0 : x;
      const Extended v = ex / s;
      if (id == Frac) return p.Store((v - std::trunc(v)) * s);
      if (id == Round) return p.Store(Extended{static_cast<double>(p.Round(v))} * s);
      const Extended t = TruncToDouble(p, v);
      const Extended rest = v - std::trunc(v);
      if (id == Floor && rest < 0) return p.Store((t - 1) * s);
      if (id == Ceil && rest > 0) return p.Store((t + 1) * s);
      return p.Store(t * s);
    }
    case Log: {
      // The logarithm of s to the base x.
      if (x <= 0 || s <= 0) p.Fail(ErrorCalculation);
      const Extended base = std::log2(ex);
      if (base == 0) p.Fail(ErrorCalculation);
      return p.Store(std::log2(Extended{s}) / base);
    }
    case Atan:
      if (f == 1) return p.Store(std::atan2(x, s));
      return p.Store(std::atan2(ex, Extended{s}) / f);
    case Min:
      return s < x ? s : x;  // of equal values the first stays
    case Max:
      return s > x ? s : x;
    default:
      p.Fail(ErrorSyntax);
  }
}

}  // namespace

bool EvaluateBuiltin(Parser& p, double& value) {
  const Entry* entry = Find(p.TokenText());
  if (entry == nullptr) return false;
  const Id id = entry->id;
  if (id == Pi) {
    value = 3.141592653589793;
    return true;
  }
  if (id == E) {
    value = 2.718281828459045;
    return true;
  }
  if (id >= KeywordAnd) p.Fail(ErrorSyntax);

  p.Next();
  if (p.token().op != OpLParen) p.Fail(ErrorSyntax);
  const double x = p.Expression();
  double s = 1;
  if (id >= Frac) {
    if (p.token().op == OpComma) {
      s = p.Expression();
    } else if (id >= Log) {
      p.Fail(ErrorSyntax);
    }
  }
  // Computed before the closing bracket is checked: a failing computation is reported at the
  // token after the last argument, whatever it is.
  double v = Compute(p, id, x, s);
  if (id == Min || id == Max) {
    while (p.token().op == OpComma) {
      const double w = p.Expression();
      if (id == Min ? w < v : w > v) v = w;
    }
  }
  if (p.token().op != OpRParen) p.Fail(ErrorSyntax);
  value = v;
  return true;
}

}  // namespace rcf::formula_detail
