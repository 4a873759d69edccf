// CompareValues and the branch element: which way a value goes and that it goes on unchanged.
#include "runtime/Branch.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/Cp1251.h"
#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

struct CompareCase {
  TData a;
  TData b;
  std::uint8_t code;
  bool holds;
};

TEST(CompareValuesTest, Table) {
  TData array;
  MakeArray(array, nullptr);
  const CompareCase cases[] = {
      // A null first operand: equal to null only, whatever the code.
      {Null(), Null(), CompareEqual, true},
      {Null(), Null(), CompareNotEqual, true},
      {Null(), Null(), 9, true},
      {Null(), Int(0), CompareEqual, false},
      {Null(), Text(""), CompareNotEqual, false},
      // Integers: the second operand becomes an integer; signed order.
      {Int(3), Text("3"), CompareEqual, true},
      {Int(0), Null(), CompareEqual, true},
      {Int(2), Real(2.5), CompareEqual, true},  // 2.5 rounds to 2
      {Int(-1), Int(0), CompareLess, true},
      {Int(-1), Int(0), CompareGreater, false},
      {Int(5), Int(5), CompareLessOrEqual, true},
      {Int(5), Int(5), CompareGreaterOrEqual, true},
      {Int(5), Int(5), CompareNotEqual, false},
      {Int(5), Int(5), 6, false},
      // Texts: exact for = and <>, ASCII letters folded for the order.
      {Text("abc"), Text("ABC"), CompareEqual, false},
      {Text("abc"), Text("ABC"), CompareNotEqual, true},
      {Text("abc"), Text("ABC"), CompareLess, false},
      {Text("abc"), Text("ABC"), CompareGreater, false},
      {Text("abc"), Text("ABC"), CompareLessOrEqual, true},
      {Text("abc"), Text("ABC"), CompareGreaterOrEqual, true},
      {Text("a"), Text("_"), CompareLess, true},  // folded up: "A" is below "_"
      {Text("a"), Text("ab"), CompareLess, true},
      {Text("ab"), Text("a"), CompareGreater, true},
      {Text("10"), Int(9), CompareLess, true},                  // compared as texts
      {Text("z"), Text("А"_cp), CompareLess, true},             // bytes are unsigned
      {Text("я"_cp), Text("Я"_cp), CompareLessOrEqual, false},  // Cyrillic is not folded
      {Text("я"_cp), Text("Я"_cp), CompareGreater, true},
      {Text("abc"), Text("abc"), 6, false},
      // Reals: the second operand becomes a real.
      {Real(0.1), Int(0), CompareGreater, true},
      {Real(2.5), Text("2.5"), CompareEqual, true},
      {Real(-0.0), Real(0.0), CompareEqual, true},
      {Real(1.0), Real(2.0), CompareLess, true},
      {Real(1.0), Real(1.0), 7, false},
      // Other kinds never hold.
      {Unlinked(), Unlinked(), CompareEqual, false},
      {array, array, CompareEqual, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareValues(c.a, c.b, c.code), c.holds)
        << Describe(c.a) << " vs " << Describe(c.b) << " code " << int{c.code};
  }
}

class BranchTest : public DispatchTest {
 protected:
  BranchTest() {
    branch.outTrue = onTrue.link();
    branch.outFalse = onFalse.link();
  }

  Branch branch;
  Recorder onTrue{log, "true"};
  Recorder onFalse{log, "false"};
};

struct BranchCase {
  std::optional<TData> first;  // getOp1's answer; none: not linked
  std::string taken;
};

TEST_F(BranchTest, PassesTheIncomingValueOnTheWayTheComparisonSays) {
  const BranchCase cases[] = {
      {Int(0), "true:str in"},
      {Int(-1), "false:str in"},
      {Unlinked(), "false:str in"},  // falls back to the incoming text, which is not 0
  };
  for (const auto& c : cases) {
    log.clear();
    Source first(c.first.value_or(Null()));
    branch.Type = CompareEqual;
    MakeInt(branch.Op2, 0);
    branch.getOp1 = c.first ? first.link() : TLink{};
    TData d = Text("in");
    FireValue(MakeLink<&Branch::inCompare>(0, &branch), d);
    EXPECT_EQ(log, std::vector<std::string>{c.taken}) << Describe(c.first.value_or(Null()));
  }
}

TEST_F(BranchTest, UnlinkedOperandsWithoutDefaultsTakeTheIncomingChain) {
  TData second = Int(4);
  TData d = Int(4);
  d.Next = &second;
  branch.Type = CompareEqual;
  branch.inCompare(d, 0);
  // Continued with the record as it came, chain included, without firing.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(d.Kind, KindInt | ContinueFlag);
  EXPECT_EQ(d.Continuation, &branch.outTrue);
  EXPECT_EQ(d.IntValue, 4);
  EXPECT_EQ(d.Next, &second);

  TData lone = Int(4);  // the second operand finds nothing left: 4 against null
  FireValue(MakeLink<&Branch::inCompare>(0, &branch), lone);
  EXPECT_EQ(log, std::vector<std::string>{"false:int 4"});
}

TEST_F(BranchTest, DefaultsWinOverTheIncomingValue) {
  MakeText(branch.Op1, "b");
  MakeText(branch.Op2, "A");
  branch.Type = CompareGreater;
  TData d = Int(1);
  FireValue(MakeLink<&Branch::inCompare>(0, &branch), d);
  EXPECT_EQ(log, std::vector<std::string>{"true:int 1"});
}

// Only one operand falls back to the incoming chain, the other being linked or set: the value
// goes on as it came, chain included, not as the operand's reading left it.
TEST_F(BranchTest, AnIncomingValueUsedByOneOperandGoesOnAsItCame) {
  const auto check = [&](const char* which) {
    branch.Type = CompareEqual;
    TData second = Int(5);
    TData d = Int(4);
    d.Next = &second;
    branch.inCompare(d, 0);
    EXPECT_EQ(d.Kind, KindInt | ContinueFlag) << which;
    EXPECT_EQ(d.Continuation, &branch.outTrue) << which;
    EXPECT_EQ(d.IntValue, 4) << which;
    EXPECT_EQ(d.Next, &second) << which;
  };
  Source first(Int(4));
  branch.getOp1 = first.link();
  check("only the second operand falls back");
  branch.getOp1 = TLink{};
  MakeInt(branch.Op2, 4);
  check("only the first operand falls back");
}

}  // namespace
}  // namespace rcf
