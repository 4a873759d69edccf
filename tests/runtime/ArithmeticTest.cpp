// The arithmetic element: operands, results, the zero divisor, overflow, the operation bound at
// link time, and that it fires its result itself.
#include "runtime/Arithmetic.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

// Fires records into an arithmetic element whose two output links lead to recorders, then compares
// the lines in the log with the expected ones. An operation starts through a link from
// LinkOperation, which has to be taken after Operation is set. The outcome can be read in two
// ways: pushed through outResult or outError, and pulled through varResult by answer(). One
// element serves a whole test, so the table tests set the fields they vary again and clear the log
// on each pass.
class ArithmeticTest : public DispatchTest {
 protected:
  ArithmeticTest() {
    // Members are constructed before this body runs, so both recorders exist here although they
    // are declared after the element.
    element.outResult = result.link();
    element.outError = error.link();
  }

  TData answer() {
    // Starts from a text, so an answer that left the record untouched would show up as "str
    // stale".
    TData d = Text("stale");
    element.varResult(d, 0);
    return d;
  }

  Arithmetic element;
  Recorder result{log, "result"};
  Recorder error{log, "error"};
};

struct OperationCase {
  const char* what;
  std::uint8_t operation;
  std::optional<TData> first;   // getOp1's answer; none: not linked
  std::optional<TData> second;  // getOp2's answer
  // 0 stands for no default. An operand takes its linked source's answer first, then a nonzero
  // default, then the next record of the incoming chain.
  double op1;
  double op2;
  // 1 asks for a real result, 0 for an integer rounded with ties to even.
  std::uint8_t resultType;
  std::vector<TData> incoming;  // a chain, first to last
  std::string fired;
  std::string leftIncoming;  // the caller's record afterwards
};

TEST_F(ArithmeticTest, OperandsAndResults) {
  // clang-format off
  const OperationCase cases[] = {
      {"times 3", Arithmetic::Multiply, Real(0.001), std::nullopt, 0, 3, 1, {Int(7)},
       "result:real 0.0030000000000000001", "int 7"},
      {"1 per kilo", Arithmetic::Divide, Real(1.0), std::nullopt, 0, 1000, 1, {Int(7)},
       "result:real 0.001", "int 7"},
      {"1000000 per kilo", Arithmetic::Divide, Real(1000000.0), std::nullopt, 0, 1000, 1, {},
       "result:real 1000", "null"},
      {"Op2 0 is no default", Arithmetic::Multiply, std::nullopt, std::nullopt, 3, 0, 1, {Int(5)},
       "result:real 15", "null"},
      {"both from the chain", Arithmetic::Divide, std::nullopt, std::nullopt, 0, 0, 1,
       {Int(10), Text("4")}, "result:real 2.5", "null"},
      {"a linked operand wins", Arithmetic::Multiply, Int(2), Text("0.5"), 7, 9, 1, {Int(5)},
       "result:real 1", "int 5"},
      {"nothing at the far end", Arithmetic::Multiply, Unlinked(), Unlinked(), 2, 0, 1, {Int(5)},
       "result:real 10", "null"},
      {"integer result, tie to even", Arithmetic::Divide, Real(10), Real(4), 0, 0, 0, {},
       "result:int 2", "null"},
      {"integer result, 3.5", Arithmetic::Divide, Real(7), Real(2), 0, 0, 0, {},
       "result:int 4", "null"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Source first(c.first.value_or(Null()));
    Source second(c.second.value_or(Null()));
    element.Operation = c.operation;
    // The sources live for one pass only while the element outlives them, so an operand without a
    // source must be reset to an empty link.
    element.getOp1 = c.first ? first.link() : TLink{};
    element.getOp2 = c.second ? second.link() : TLink{};
    element.Op1 = c.op1;
    element.Op2 = c.op2;
    element.ResultType = c.resultType;

    std::vector<TData> chain = c.incoming;
    // Linked before the head is copied into d, so that d.Next leads to the second record, which
    // stays in the vector.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i].Next = &chain[i + 1];
    TData d = chain.empty() ? Null() : chain.front();
    FireValue(element.LinkOperation(0), d);

    EXPECT_EQ(log, std::vector<std::string>{c.fired});
    // An operand read from the chain uses its record up: 3 * 5 leaves the caller with null, while
    // 0.001 * 3 needs nothing from the chain and leaves int 7.
    EXPECT_EQ(Describe(d), c.leftIncoming);
    EXPECT_FALSE(element.Failed());
    EXPECT_EQ("result:" + Describe(answer()), c.fired);
  }
}

TEST_F(ArithmeticTest, ZeroDivisorKeepsTheDefaultAndFiresTheErrorOnly) {
  element.Operation = Arithmetic::Divide;
  element.ResultType = 1;
  element.Op1 = 5;
  element.SetDefault(7);
  const TLink divide = element.LinkOperation(0);

  TData d = Int(0);  // Op2 is 0, so the divisor comes in
  FireValue(divide, d);
  EXPECT_EQ(log, std::vector<std::string>{"error:null"});
  EXPECT_TRUE(element.Failed());
  // After a failure the two ways of reading differ: Result() gives the default 7, varResult gives
  // null.
  EXPECT_EQ(element.Result(), 7);
  EXPECT_EQ(Describe(answer()), "null");

  log.clear();
  // The same link works again after a failure: 5 / 2 = 2.5 clears the failed state and replaces
  // the default.
  TData two = Int(2);
  FireValue(divide, two);
  EXPECT_EQ(log, std::vector<std::string>{"result:real 2.5"});
  EXPECT_FALSE(element.Failed());
  EXPECT_EQ(Describe(answer()), "real 2.5");
}

// The environment raises overflow instead of making an infinity; here that is a failed operation.
TEST_F(ArithmeticTest, OverflowFailsLikeAZeroDivisor) {
  struct Case {
    std::uint8_t operation;
    double a, b;
  };
  // The exact results, 1e400, -1e310 and 1e600, all lie beyond the largest double, about 1.8e308.
  const Case cases[] = {
      {Arithmetic::Multiply, 1e200, 1e200},
      {Arithmetic::Multiply, -1e300, 1e10},
      {Arithmetic::Divide, 1e300, 1e-300},
  };
  for (const auto& c : cases) {
    log.clear();
    element.Operation = c.operation;
    element.ResultType = 1;
    element.Op1 = c.a;
    element.Op2 = c.b;
    element.SetDefault(-1);
    TData d;
    FireValue(element.LinkOperation(0), d);
    EXPECT_EQ(log, std::vector<std::string>{"error:null"}) << c.a << " " << c.b;
    EXPECT_EQ(element.Result(), -1);
    EXPECT_EQ(Describe(answer()), "null");
  }
}

// 1e-600 is far below the smallest denormal double, so the product rounds to 0 and still leaves
// through outResult, unlike overflow.
TEST_F(ArithmeticTest, ResultsBelowTheDoubleRangePassSilently) {
  element.Operation = Arithmetic::Multiply;
  element.ResultType = 1;
  element.Op1 = 1e-300;
  element.Op2 = 1e-300;
  TData d;
  FireValue(element.LinkOperation(0), d);
  EXPECT_EQ(log, std::vector<std::string>{"result:real 0"});
}

TEST_F(ArithmeticTest, StartsFromTheDefault) {
  element.ResultType = 1;
  element.SetDefault(0);
  EXPECT_EQ(Describe(answer()), "real 0");
  element.ResultType = 0;
  element.SetDefault(2.5);
  EXPECT_EQ(Describe(answer()), "int 2");
}

// Both links are fired when Operation is already 0, yet they give 6 * 3 = 18 and 6 / 3 = 2, so the
// choice is made in LinkOperation and not when the value arrives.
TEST_F(ArithmeticTest, TheLinkKeepsTheOperationItWasMadeFor) {
  element.ResultType = 1;
  element.Op1 = 6;
  element.Op2 = 3;
  element.Operation = Arithmetic::Multiply;
  const TLink multiply = element.LinkOperation(0);
  element.Operation = Arithmetic::Divide;
  const TLink divide = element.LinkOperation(0);
  element.Operation = 0;  // a code this element does not have
  EXPECT_FALSE(element.LinkOperation(0).Linked());

  TData d;
  FireValue(multiply, d);
  FireValue(divide, d);
  EXPECT_EQ(log, (std::vector<std::string>{"result:real 18", "result:real 2"}));
}

TEST_F(ArithmeticTest, FiresItsResultBeforeReturning) {
  element.Operation = Arithmetic::Multiply;
  element.ResultType = 1;
  element.Op1 = 2;
  element.Op2 = 4;
  const TLink multiply = element.LinkOperation(0);

  TData d = Text("in");
  // Calls the handler directly instead of through FireValue, so no caller's loop could deliver a
  // continuation and the logged result must come from the element itself.
  multiply.Handler(multiply.Target, d, multiply.Index);
  EXPECT_EQ(log, std::vector<std::string>{"result:real 8"});
  EXPECT_NE(result.lastRecord, &d);  // a fresh record, not the caller's
  EXPECT_EQ(d.Kind, KindStr);        // no continuation asked for
  EXPECT_EQ(d.StrValue, "in");
}

}  // namespace
}  // namespace rcf
