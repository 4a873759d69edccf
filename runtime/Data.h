// TData, the tagged value that travels along every link: kinds, constructors, continuation
// constructors, conversions, value chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace rcf {

struct TLink;
struct TData;

// Kind values; ContinueFlag is added to a kind to ask the firing loop to go on.
enum : std::uint8_t {
  KindNull = 0,
  KindInt = 1,
  KindStr = 2,
  KindReal = 7,
  KindArray = 13,
  KindMatrix = 16,
  KindUnlinked = 21,
  ContinueFlag = 128,
};

// The source behind a value of kind KindArray: reads the item at a real index.
class ArraySource {
 public:
  virtual ~ArraySource() = default;
  virtual bool ReadItem(double index, TData& out) = 0;
};

// The source behind a value of kind KindMatrix: reads the item at a column and row.
class MatrixSource {
 public:
  virtual ~MatrixSource() = default;
  virtual void ReadItem(std::int32_t column, std::int32_t row, TData& out) = 0;
};

struct TData {
  std::uint8_t Kind = KindNull;
  std::int32_t IntValue = 0;
  std::string StrValue;  // Windows-1251
  double RealValue = 0.0;
  const TLink* Continuation = nullptr;  // meaningful only while ContinueFlag is set
  // The next value of a chain. It points into storage this record does not own: the records of a
  // chain belong to whoever built it (a ValueChain, or a routine that pulls with a multi-value)
  // and live only as long as the call that carries them. So every element that keeps a value
  // beyond the call cuts its chain (stores it with Next cleared, as PullValue gives it); copying a
  // record never copies the chain.
  TData* Next = nullptr;
  // For KindArray / KindMatrix: the source object. A 32-bit IntValue cannot hold a reference on
  // a 64-bit machine, so it has a field of its own.
  void* Source = nullptr;
};

// Inline: every hop and every pull makes one of these, and a call costs more than the stores.
// MakeNull keeps IntValue and StrValue: the formula's error record relies on it.
inline void MakeNull(TData& d) {
  d.Kind = KindNull;
  d.Continuation = nullptr;
  d.Next = nullptr;
}
// to = from, field by field: the text is assigned only when one of the two has one, which saves
// a call into the string library for every record that carries a number.
namespace data_detail {
// Converts to any field's type, so that T{AnyField{}, ...} counts the fields of an aggregate.
struct AnyField {
  template <class U>
  operator U() const;  // NOLINT: only named in unevaluated contexts
};
template <class T, class... Fields>
constexpr std::size_t FieldCount() {
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
    return FieldCount<T, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}
}  // namespace data_detail
// Counts the fields themselves: a new field changes the count wherever it is put, also into
// padding, where it would leave the size as it was.
static_assert(data_detail::FieldCount<TData>() == 7, "CopyRecord copies every field of a record");
inline void CopyRecord(TData& to, const TData& from) {
  to.Kind = from.Kind;
  to.IntValue = from.IntValue;
  if (!from.StrValue.empty() || !to.StrValue.empty()) to.StrValue = from.StrValue;
  to.RealValue = from.RealValue;
  to.Continuation = from.Continuation;
  to.Next = from.Next;
  to.Source = from.Source;
}
// Makes d what a default-constructed record is, keeping only its text's storage (a record that is
// filled again and again does not allocate each time).
inline void MakeFresh(TData& d) {
  d.Kind = KindNull;
  d.IntValue = 0;
  d.StrValue.clear();
  d.RealValue = 0;
  d.Continuation = nullptr;
  d.Next = nullptr;
  d.Source = nullptr;
}
inline void MakeInt(TData& d, std::int32_t v) {
  d.Kind = KindInt;
  d.IntValue = v;
  d.Continuation = nullptr;
  d.Next = nullptr;
}
inline void MakeReal(TData& d, double x) {
  d.Kind = KindReal;
  d.RealValue = x;
  d.Continuation = nullptr;
  d.Next = nullptr;
}
// The text is copied into the record's own storage, which a record filled again and again keeps.
void MakeText(TData& d, std::string_view s);
void MakeArray(TData& d, ArraySource* source);
void MakeMatrix(TData& d, MatrixSource* source);

void ContinueNull(TData& d, const TLink& link);
void ContinueInt(TData& d, const TLink& link, std::int32_t v);
void ContinueReal(TData& d, const TLink& link, double x);
void ContinueText(TData& d, const TLink& link, std::string_view s);
// Inline: branches, constants and memory cells continue with one at every pass.
inline void ContinueWith(TData& d, const TLink& link, const TData& src) {
  if (&d != &src) CopyRecord(d, src);
  d.Kind = static_cast<std::uint8_t>(d.Kind + ContinueFlag);
  d.Continuation = &link;
}

std::string AsText(const TData& d);
std::int32_t AsInt(const TData& d);
double AsReal(const TData& d);
std::int32_t AsIndex(const TData& d);

inline bool IsNull(const TData& d) { return d.Kind == KindNull; }
inline bool IsInt(const TData& d) { return d.Kind == KindInt; }
inline int KindOf(const TData& d) { return d.Kind; }

// Round to nearest, ties to even, on the 64-bit integer, then keep the low 32 bits. Values beyond
// the 64-bit range give the processor's "integer indefinite" (low 32 bits 0).
std::int32_t RoundToInt32(double x);

// A value chain that owns its records: Head() is the first value, and the records behind it live
// as long as the chain does. Not copyable: its records refer to each other.
class ValueChain {
 public:
  ValueChain() = default;
  ValueChain(const ValueChain&) = delete;
  ValueChain& operator=(const ValueChain&) = delete;

  TData& Head() { return head_; }
  const TData& Head() const { return head_; }
  // Appends src's chain, up to its first null record, behind the last record; into a null head,
  // src's first value becomes the head. Returns the last record.
  TData& Append(const TData& src);

 private:
  TData head_;
  std::deque<TData> rest_;  // a deque keeps its records in place as it grows
};

// Returns the part of text before the first ch and leaves the part after it in text; without a
// ch the head is the whole text and text stays as it is.
std::string CutAt(std::string& text, char ch);

}  // namespace rcf
