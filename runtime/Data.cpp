// TData constructors, conversions and chains.
#include "runtime/Data.h"

#include <cmath>

#include "runtime/Extended.h"
#include "runtime/NumberText.h"

namespace rcf {

// Builds, converts and chains the tagged values that links carry. The Make functions fill a record
// with a plain value; the Continue functions also add ContinueFlag and keep the address of the
// link to run next, so that link must stay alive until the record has been continued. The As
// functions switch on the exact Kind, so a kind that still carries the flag gets their default
// answer. ValueChain copies records into storage of its own.
void MakeText(TData& d, std::string_view s) {
  d.Kind = KindStr;
  d.StrValue.assign(s);
  d.Continuation = nullptr;
  d.Next = nullptr;
}

void MakeArray(TData& d, ArraySource* source) {
  MakeNull(d);
  // Set after MakeNull, which would reset it.
  d.Kind = KindArray;
  d.Source = source;
}

void MakeMatrix(TData& d, MatrixSource* source) {
  MakeNull(d);
  d.Kind = KindMatrix;
  d.Source = source;
}

void ContinueNull(TData& d, const TLink& link) {
  d.Kind = KindNull | ContinueFlag;
  d.Continuation = &link;
}

void ContinueInt(TData& d, const TLink& link, std::int32_t v) {
  d.Kind = KindInt | ContinueFlag;
  d.IntValue = v;
  d.Next = nullptr;
  d.Continuation = &link;
}

void ContinueReal(TData& d, const TLink& link, double x) {
  d.Kind = KindReal | ContinueFlag;
  d.RealValue = x;
  d.Next = nullptr;
  d.Continuation = &link;
}

void ContinueText(TData& d, const TLink& link, std::string_view s) {
  d.Kind = KindStr | ContinueFlag;
  d.StrValue.assign(s);
  d.Next = nullptr;
  d.Continuation = &link;
}

std::int32_t RoundToInt32(double x) {
  const double r = std::nearbyint(x);              // default mode: to nearest, ties to even
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  // Written as a negation so that NaN, which fails both comparisons, also returns 0.
  if (!(r >= -Limit && r < Limit)) return 0;       // integer indefinite: 0x8000000000000000
  const auto wide = static_cast<std::int64_t>(r);
  // The unsigned steps keep just the low 32 bits: 4294967301 (2^32 + 5) gives 5, and 2147483648
  // gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::string AsText(const TData& d) {
  switch (d.Kind) {
    case KindInt:
      return IntToText(d.IntValue);
    case KindStr:
      return d.StrValue;
    case KindReal:
      return RealToText(d.RealValue);
    default:
      return {};
  }
}

std::int32_t AsInt(const TData& d) {
  switch (d.Kind) {
    case KindInt:
      return d.IntValue;
    case KindStr:
      return TextToInt(d.StrValue);
    case KindReal:
      return RoundToInt32(d.RealValue);
    default:
      return 0;
  }
}

double AsReal(const TData& d) {
  switch (d.Kind) {
    case KindInt:
      return d.IntValue;
    case KindStr:
      return TextToReal(d.StrValue);
    case KindReal:
      return d.RealValue;
    default:
      return 0.0;
  }
}

std::int32_t AsIndex(const TData& d) {
  switch (d.Kind) {
    case KindInt:
      return d.IntValue;
    case KindStr: {
      if (d.StrValue.empty()) return -1;
      const std::int32_t v = TextToInt(d.StrValue);
      // A converted 0 counts as an index only when the text begins with '0'; with any other first
      // character it means no index, -1.
      return v != 0 || d.StrValue.front() == '0' ? v : -1;
    }
    case KindReal:
      return RoundToInt32(d.RealValue);
    default:
      return -1;
  }
}

TData& ValueChain::Append(const TData& src) {
  TData* last = &head_;
  const TData* from = &src;
  if (!IsNull(head_)) {
    while (last->Next != nullptr) last = last->Next;
  } else {
    head_ = src;
    // The copy brought along src's Next, which points to a record this chain does not own.
    head_.Next = nullptr;
    from = src.Next;
  }
  for (; from != nullptr && !IsNull(*from); from = from->Next) {
    TData& record = rest_.emplace_back(*from);
    record.Next = nullptr;
    last->Next = &record;
    last = &record;
  }
  return *last;
}

std::string CutAt(std::string& text, char ch) {
  const auto p = text.find(ch);
  // Nothing is consumed here, so a caller that loops needs its own end test. With ';', "a;b"
  // returns "a" and leaves "b"; the next cut returns "b" and still leaves "b".
  if (p == std::string::npos) return text;
  std::string head = text.substr(0, p);
  text.erase(0, p + 1);
  return head;
}

}  // namespace rcf
