// The comparison rule and the branch element.
#include "runtime/Branch.h"

#include <string>

namespace rcf {

namespace {

// -1, 0 or 1 as x is below, equal to or above y.
template <class T>
int Order(const T& x, const T& y) {
  return x < y ? -1 : (y < x ? 1 : 0);
}

// Only "a".."z" fold; Cyrillic and every other byte keep their own value.
unsigned char UpperAscii(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - ('a' - 'A')) : b;
}

// Byte-wise, unsigned, with ASCII letters folded; a text that ends first orders first.
int CompareTextIgnoringAsciiCase(const std::string& x, const std::string& y) {
  const std::size_t n = x.size() < y.size() ? x.size() : y.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int order = Order(UpperAscii(x[i]), UpperAscii(y[i]));
    if (order != 0) return order;
  }
  return Order(x.size(), y.size());
}

bool Holds(int order, std::uint8_t code) {
  switch (code) {
    case CompareEqual:
      return order == 0;
    case CompareLess:
      return order < 0;
    case CompareGreater:
      return order > 0;
    case CompareLessOrEqual:
      return order <= 0;
    case CompareGreaterOrEqual:
      return order >= 0;
    case CompareNotEqual:
      return order != 0;
    default:
      return false;
  }
}

// Reals compare with the comparison operators themselves, so that no ordering is invented for a
// value that has none.
bool HoldsReal(double x, double y, std::uint8_t code) {
  switch (code) {
    case CompareEqual:
      return x == y;
    case CompareLess:
      return x < y;
    case CompareGreater:
      return x > y;
    case CompareLessOrEqual:
      return x <= y;
    case CompareGreaterOrEqual:
      return x >= y;
    case CompareNotEqual:
      return x != y;
    default:
      return false;
  }
}

}  // namespace

bool CompareValues(const TData& a, const TData& b, std::uint8_t code) {
  switch (a.Kind) {
    case KindNull:
      return IsNull(b);
    case KindInt:
      // Indexes against integer settings, mostly: those need no conversion call.
      return Holds(Order(a.IntValue, b.Kind == KindInt ? b.IntValue : AsInt(b)), code);
    case KindStr: {
      const std::string s = AsText(b);
      if (code == CompareEqual) return a.StrValue == s;
      if (code == CompareNotEqual) return a.StrValue != s;
      return Holds(CompareTextIgnoringAsciiCase(a.StrValue, s), code);
    }
    case KindReal:
      return HoldsReal(a.RealValue, AsReal(b), code);
    default:
      return false;
  }
}

void Branch::inCompare(TData& d, std::uint16_t /*index*/) {
  // The operands are only read: a default takes part where it is, uncopied. A pull uses up the
  // incoming value only when it falls back to it; only then must the value be kept aside, as it
  // came in, to be passed on. Each case has a path of its own, so that the usual one, where
  // neither operand falls back, keeps nothing aside.
  TData pulledA;
  TData pulledB;
  const TData* a = PullOperand(getOp1, &Op1, pulledA);
  if (a == nullptr) {
    const TData incoming = d;
    TakeIncoming(d, pulledA);
    const TData* b = PullOperand(getOp2, &Op2, pulledB);
    if (b == nullptr) {
      TakeIncoming(d, pulledB);
      b = &pulledB;
    }
    ContinueWith(d, CompareValues(pulledA, *b, Type) ? outTrue : outFalse, incoming);
    return;
  }
  const TData* b = PullOperand(getOp2, &Op2, pulledB);
  if (b == nullptr) {
    const TData incoming = d;
    TakeIncoming(d, pulledB);
    ContinueWith(d, CompareValues(*a, pulledB, Type) ? outTrue : outFalse, incoming);
    return;
  }
  ContinueWith(d, CompareValues(*a, *b, Type) ? outTrue : outFalse, d);
}

}  // namespace rcf
