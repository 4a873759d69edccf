// The memory cell: what it stores, what it answers and that it continues with the stored value.
#include "runtime/MemoryCell.h"

#include <gtest/gtest.h>

#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

// Tests the memory cell by calling its points directly, or through FireValue when the continuation
// must be followed to the recorder. The cell's output is linked only in the tests that check where
// the value goes on to, and the stored value is read back through answer().
class MemoryCellTest : public DispatchTest {
 protected:
  TData answer() {
    // Prefilled so that a cell which left the record untouched would show up as stale text instead
    // of null.
    TData d = Text("stale");
    cell.varValue(d, 0);
    return d;
  }

  MemoryCell cell;
  Recorder out{log, "out"};
};

TEST_F(MemoryCellTest, AnswersNullBeforeTheFirstValue) { EXPECT_EQ(Describe(answer()), "null"); }

TEST_F(MemoryCellTest, StoresAndContinuesWithTheIncomingValue) {
  cell.outData = out.link();
  TData d = Real(2.5);
  cell.inValue(d, 0);
  EXPECT_TRUE(log.empty());  // continued, not fired
  // The direct call bypasses the firing loop, which would otherwise have cleared the flag and
  // followed the link.
  EXPECT_EQ(d.Kind, KindReal | ContinueFlag);
  EXPECT_EQ(d.RealValue, 2.5);
  EXPECT_EQ(d.Continuation, &cell.outData);
  EXPECT_EQ(Describe(answer()), "real 2.5");

  TData again = Int(7);
  FireValue(MakeLink<&MemoryCell::inValue>(0, &cell), again);
  EXPECT_EQ(log, std::vector<std::string>{"out:int 7"});
  EXPECT_EQ(Describe(answer()), "int 7");
}

TEST_F(MemoryCellTest, KeepsOnlyTheFirstValueOfAChain) {
  TData second = Int(2);
  TData d = Int(1);
  d.Next = &second;
  cell.inValue(d, 0);
  EXPECT_EQ(cell.Value().Next, nullptr);
  EXPECT_EQ(d.Next, nullptr);  // what goes on is the stored value
  EXPECT_EQ(Describe(answer()), "int 1");
}

TEST_F(MemoryCellTest, ALinkedSourceSuppliesTheValueToStore) {
  Source source(Text("abc"));
  cell.getData = source.link();
  cell.outData = out.link();
  TData d = Int(1);
  // The linked getData wins over the incoming 1, so "abc" is both stored and passed on.
  FireValue(MakeLink<&MemoryCell::inValue>(0, &cell), d);
  EXPECT_EQ(log, std::vector<std::string>{"out:str abc"});
  EXPECT_EQ(Describe(answer()), "str abc");
}

TEST_F(MemoryCellTest, AnswersACopy) {
  TData d = Int(3);
  cell.inValue(d, 0);
  TData answered = answer();
  MakeInt(answered, 99);
  EXPECT_EQ(Describe(answer()), "int 3");
}

}  // namespace
}  // namespace rcf
