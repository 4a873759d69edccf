// Values: constructors, continuation, conversions, chains, text cutting.
#include "runtime/Data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Link.h"
#include "tests/Values.h"

namespace rcf {
namespace {

using values::Int;
using values::Real;
using values::Text;

// Compares converted values and rewritten records with exact expected results, partly from tables.
// Other() makes a record of a given kind but fills its integer, text and real fields with 9, so a
// conversion that read a field without looking at Kind would show a 9. The continuation test
// reuses one record across calls, because what an earlier call left behind is part of the check.
// Chains are built through ValueChain or by linking local records, and measured with ChainLength.
TData Other(std::uint8_t kind) {
  TData d;
  d.Kind = kind;
  d.IntValue = 9;
  d.StrValue = "9";
  d.RealValue = 9;
  return d;
}

struct ConversionRow {
  TData value;
  std::string text;
  std::int32_t asInt;
  double asReal;
  // -1 means the value gives no index. Text "00" gives 0, but "", "abc" and "-0" give -1 although
  // their integer value is 0.
  std::int32_t asIndex;
};

// For "4,7" the integer reading stops at the comma and gives 4, while the real reading skips the
// comma and gives 47.
TEST(DataTest, ConversionsOfEveryKind) {
  const ConversionRow rows[] = {
      {TData{}, "", 0, 0.0, -1},           {Other(KindArray), "", 0, 0.0, -1},
      {Other(KindMatrix), "", 0, 0.0, -1}, {Other(KindUnlinked), "", 0, 0.0, -1},
      {Int(-5), "-5", -5, -5.0, -5},       {Real(2.5), "2.5", 2, 2.5, 2},
      {Real(3.5), "3.5", 4, 3.5, 4},       {Real(-2.5), "-2.5", -2, -2.5, -2},
      {Real(-0.5), "-0.5", 0, -0.5, 0},    {Text(""), "", 0, 0.0, -1},
      {Text("0"), "0", 0, 0.0, 0},         {Text("7"), "7", 7, 7.0, 7},
      {Text("00"), "00", 0, 0.0, 0},       {Text("abc"), "abc", 0, 0.0, -1},
      {Text("-0"), "-0", 0, -0.0, -1},     {Text("4,7"), "4,7", 4, 47.0, 4},
      {Text("3.9"), "3.9", 3, 3.9, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.value.Kind));
    SCOPED_TRACE(row.text);
    EXPECT_EQ(AsText(row.value), row.text);
    EXPECT_EQ(AsInt(row.value), row.asInt);
    EXPECT_EQ(AsReal(row.value), row.asReal);
    EXPECT_EQ(AsIndex(row.value), row.asIndex);
  }
}

// The 64-bit integer indefinite has only its top bit set, so cutting it to the low 32 bits gives
// 0, not the most negative 32-bit integer.
TEST(DataTest, RealToIntegerKeepsLowBitsOfTheRounded64BitValue) {
  const std::pair<double, std::int32_t> rows[] = {
      {4294967296.0 + 5.0, 5},          // 2^32 + 5
      {2147483648.0, -2147483647 - 1},  // 2^31 wraps to the most negative
      {-4294967297.0, -1},              // low 32 bits of -(2^32 + 1)
      {6442450944.5, -2147483648},      // 1.5 * 2^32 + 0.5: tie to even, then cut
      {1e300, 0},                       // beyond 64 bits: integer indefinite
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [x, expected] : rows) {
    EXPECT_EQ(RoundToInt32(x), expected) << x;
    EXPECT_EQ(AsInt(Real(x)), expected) << x;
  }
}

// Only the kind and the chain link are reset. The old text stays in the record, so readers must
// check the kind before they use a field.
TEST(DataTest, MakeNullKeepsNumberAndText) {
  TData d = Text("abc");
  d.IntValue = 3;
  TData other;
  d.Next = &other;
  MakeNull(d);
  EXPECT_TRUE(IsNull(d));
  EXPECT_EQ(AsText(d), "");
  EXPECT_EQ(d.StrValue, "abc");
  EXPECT_EQ(d.IntValue, 3);
  EXPECT_EQ(d.Next, nullptr);
}

TEST(DataTest, ContinuationConstructorsSetFlagAndLink) {
  const TLink link{};
  TData chained;
  TData d = Text("keep");
  d.Next = &chained;

  ContinueNull(d, link);
  EXPECT_EQ(KindOf(d), KindNull | ContinueFlag);
  // The record holds the link's address, so the link must outlive the continuation.
  EXPECT_EQ(d.Continuation, &link);
  EXPECT_EQ(d.Next, &chained);  // only kind and link change
  EXPECT_EQ(d.StrValue, "keep");

  ContinueInt(d, link, 4);
  EXPECT_EQ(KindOf(d), KindInt | ContinueFlag);
  EXPECT_EQ(d.IntValue, 4);
  // Unlike ContinueNull above, ContinueInt drops the chain that was still attached.
  EXPECT_EQ(d.Next, nullptr);

  ContinueReal(d, link, 1.5);
  EXPECT_EQ(KindOf(d), KindReal | ContinueFlag);
  EXPECT_EQ(d.RealValue, 1.5);

  ContinueText(d, link, "t");
  EXPECT_EQ(KindOf(d), KindStr | ContinueFlag);
  EXPECT_EQ(d.StrValue, "t");
}

TEST(DataTest, ContinueWithKeepsTheChainOfItsSource) {
  const TLink link{};
  TData second = Int(2);
  TData head = Int(1);
  head.Next = &second;
  TData d = Text("old");
  ContinueWith(d, link, head);
  EXPECT_EQ(KindOf(d), KindInt | ContinueFlag);
  EXPECT_EQ(d.IntValue, 1);
  EXPECT_EQ(d.Next, &second);
  EXPECT_EQ(d.Continuation, &link);

  TData self = Real(0.25);
  // Source and destination are the same record here, so nothing may be cleared before it has been
  // read.
  ContinueWith(self, link, self);  // an element continuing with its own incoming record
  EXPECT_EQ(KindOf(self), KindReal | ContinueFlag);
  EXPECT_EQ(self.RealValue, 0.25);
}

// Counts the head whatever its kind, so the result is at least 1 even for a null head.
int ChainLength(const TData& d) {
  int n = 1;
  for (const TData* p = d.Next; p != nullptr; p = p->Next) ++n;
  return n;
}

TEST(DataTest, AppendIntoANullHeadCopiesTheFirstRecord) {
  ValueChain chain;
  const TData src = Int(5);
  // A null head is filled in place instead of getting a record behind it, so the returned last
  // record is the head itself.
  TData& last = chain.Append(src);
  EXPECT_EQ(&last, &chain.Head());
  EXPECT_TRUE(IsInt(chain.Head()));
  EXPECT_EQ(chain.Head().IntValue, 5);
  EXPECT_EQ(chain.Head().Next, nullptr);
}

TEST(DataTest, AppendBehindAnExistingChain) {
  ValueChain src;
  // Each temporary is gone after its statement, so the chain has to keep copies.
  src.Append(Int(1));
  src.Append(Int(2));
  src.Append(Int(3));
  ASSERT_EQ(ChainLength(src.Head()), 3);

  ValueChain dest;
  dest.Append(Int(0));
  TData& last = dest.Append(src.Head());
  ASSERT_EQ(ChainLength(dest.Head()), 4);
  EXPECT_EQ(last.IntValue, 3);
  EXPECT_EQ(last.Next, nullptr);
  std::int32_t expected = 0;
  for (const TData* p = &dest.Head(); p != nullptr; p = p->Next) {
    EXPECT_EQ(p->IntValue, expected++);
  }
  EXPECT_NE(dest.Head().Next, src.Head().Next);  // records are copied, not shared
}

// Of 1, null, 3 only the 1 is appended behind the 0, which makes two records; the 3 behind the gap
// is not reached.
TEST(DataTest, AppendStopsAtANullRecord) {
  TData third = Int(3);
  TData gap;
  gap.Next = &third;
  TData src = Int(1);
  src.Next = &gap;
  ValueChain dest;
  dest.Append(Int(0));
  dest.Append(src);
  EXPECT_EQ(ChainLength(dest.Head()), 2);
}

// Only the first separator cuts, so "=x=y" leaves "x=y". Without a separator the whole text is
// both returned and kept, as the row "ab" shows.
TEST(DataTest, CutAt) {
  struct Row {
    std::string text, head, rest;
  };
  const Row rows[] = {
      {"a=b", "a", "b"}, {"ab=", "ab", ""}, {"ab", "ab", "ab"}, {"=x=y", "", "x=y"}, {"", "", ""}};
  for (const auto& row : rows) {
    // CutAt shortens its argument to the rest, so it works on a copy of the row.
    std::string text = row.text;
    EXPECT_EQ(CutAt(text, '='), row.head) << row.text;
    EXPECT_EQ(text, row.rest) << row.text;
  }
}

}  // namespace
}  // namespace rcf
