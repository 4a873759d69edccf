// Dispatch: the firing loop with continuation, pulls with fallback and consumption, inert
// dispatch before EnableDispatch, the start-up handler list, and the hub.
#include "runtime/Link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Hub.h"
#include "tests/Values.h"

namespace rcf {
namespace {

using values::Int;

std::vector<std::string> calls;

// A test element: records each call; optionally rewrites the record and continues.
struct Probe {
  explicit Probe(std::string n, bool c = false, std::int32_t w = 0, TLink o = {})
      : name(std::move(n)), continues(c), writes(w), out(o) {}

  std::string name;
  bool continues = false;
  std::int32_t writes = 0;  // value written before continuing (0: leave the value)
  TLink out;
  TData seen;

  void in(TData& d, std::uint16_t index) {
    calls.push_back(name + ":" + AsText(d) + "@" + std::to_string(index));
    seen = d;
    if (continues) {
      if (writes != 0) {
        ContinueInt(d, out, writes);
      } else {
        ContinueWith(d, out, d);
      }
    } else if (out.Linked()) {
      FireCopy(out, d);  // fires itself, nested
    }
  }
};

// A variable point answering a fixed value, or the no-link marker.
struct Source {
  Source() = default;
  explicit Source(TData v) : value(std::move(v)) {}
  TData value;
  int pulls = 0;
  void var(TData& d, std::uint16_t) {
    ++pulls;
    d = value;
  }
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    calls.clear();
  }
  void TearDown() override { ResetDispatch(); }
};

TEST_F(LinkTest, NothingIsDeliveredBeforeEnableDispatch) {
  Probe target{"t"};
  Source source{Int(42)};
  const TLink fire = MakeLink<&Probe::in>(0, &target);
  const TLink pull = MakeLink<&Source::var>(0, &source);

  FireInt(fire, 1);
  TData d = Int(5);
  EXPECT_EQ(PullText(d, pull, "dflt"), "");  // the pulled record stayed null: that is the value
  EXPECT_EQ(PullReal(d, pull, 3.0), 0.0);
  EXPECT_TRUE(IsInt(d));  // not consumed either
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(source.pulls, 0);

  EnableDispatch();
  FireInt(fire, 1);
  EXPECT_EQ(PullText(d, pull, "dflt"), "42");
  EXPECT_EQ(calls, (std::vector<std::string>{"t:1@0"}));
}

void Noted(void* argument) { calls.push_back(static_cast<const char*>(argument)); }

TEST_F(LinkTest, AScopePutsItsStateInForceAndRestoresThePreviousOne) {
  Probe target{"t"};
  const TLink fire = MakeLink<&Probe::in>(0, &target);
  char outerName[] = "outer", innerName[] = "inner";
  EnableDispatch();
  AddStartupHandler(&Noted, outerName);
  DispatchState* outer = &Dispatch();
  {
    DispatchState inner;  // default-made: inert, no handlers, not started
    DispatchScope scope(inner);
    EXPECT_EQ(&Dispatch(), &inner);
    FireInt(fire, 1);
    EXPECT_TRUE(calls.empty());
    AddStartupHandler(&Noted, innerName);
    EnableDispatch();
    FireInt(fire, 2);
    RunStartupHandlers();
    EXPECT_TRUE(inner.Started);
  }
  EXPECT_EQ(&Dispatch(), outer);
  EXPECT_FALSE(Dispatch().Started);
  FireInt(fire, 3);  // the outer state is live still, its handler still waits
  RunStartupHandlers();
  EXPECT_EQ(calls, (std::vector<std::string>{"t:2@0", "inner", "t:3@0", "outer"}));
}

TEST_F(LinkTest, MakeLinkCarriesTheIndex) {
  EnableDispatch();
  Probe target{"t"};
  FireText(MakeLink<&Probe::in>(7, &target), "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"t:x@7"}));
}

TEST_F(LinkTest, ContinuationRunsInTheFirersLoop) {
  EnableDispatch();
  Probe c{"c"};
  Probe b{"b", true, 3, MakeLink<&Probe::in>(2, &c)};
  Probe a{"a", true, 2, MakeLink<&Probe::in>(1, &b)};
  TData d = Int(1);
  FireValue(MakeLink<&Probe::in>(0, &a), d);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1@0", "b:2@1", "c:3@2"}));
  EXPECT_EQ(d.Kind, KindInt);  // the flag is gone
  EXPECT_EQ(d.IntValue, 3);    // the firer's record holds C's input
}

TEST_F(LinkTest, ContinuingIntoAnUnlinkedPointStops) {
  EnableDispatch();
  Probe a{"a", true, 9};
  TData d = Int(1);
  FireValue(MakeLink<&Probe::in>(0, &a), d);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(d.Kind, KindInt);
  EXPECT_EQ(d.IntValue, 9);
}

TEST_F(LinkTest, FiringHelpersFireFreshRecords) {
  EnableDispatch();
  Probe p{"p", true, 8};
  const TLink link = MakeLink<&Probe::in>(0, &p);
  TData d = Int(1);
  FireCopy(link, d);
  EXPECT_EQ(d.IntValue, 1);  // only FireValue lets the caller see the rewrite
  FireReal(link, 0.5);
  FireNull(link);
  EXPECT_EQ(calls, (std::vector<std::string>{"p:1@0", "p:0.5@0", "p:@0"}));
  FireValue(TLink{}, d);  // unlinked: nothing
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(LinkTest, PullRealFallsBackToTheIncomingValueAndConsumesIt) {
  EnableDispatch();
  TData d = Int(5);
  EXPECT_EQ(PullReal(d, TLink{}, 0.0), 5.0);
  EXPECT_TRUE(IsNull(d));
  EXPECT_EQ(PullReal(d, TLink{}, 0.0), 0.0);
}

TEST_F(LinkTest, ASetDefaultWinsAndLeavesTheIncomingValue) {
  EnableDispatch();
  TData d = Int(5);
  EXPECT_EQ(PullReal(d, TLink{}, 3.0), 3.0);
  EXPECT_EQ(PullText(d, TLink{}, "x"), "x");
  TData fallback = Int(4);
  TData result;
  PullValue(d, TLink{}, &fallback, result);
  EXPECT_EQ(result.IntValue, 4);
  EXPECT_TRUE(IsInt(d));
  EXPECT_EQ(d.IntValue, 5);
}

TEST_F(LinkTest, UnlinkedOperandsTakeTheChainInOrder) {
  EnableDispatch();
  TData second, third;
  MakeText(third, "c");
  MakeReal(second, 2.5);
  second.Next = &third;
  TData d = Int(1);
  d.Next = &second;

  TData first;
  PullValue(d, TLink{}, nullptr, first);
  EXPECT_EQ(first.IntValue, 1);
  EXPECT_EQ(first.Next, nullptr);
  EXPECT_EQ(PullReal(d, TLink{}, 0.0), 2.5);
  EXPECT_EQ(PullText(d, TLink{}, ""), "c");
  EXPECT_TRUE(IsNull(d));
  EXPECT_EQ(PullText(d, TLink{}, ""), "");
}

// The record that receives the operand may be one of the inputs: it ends up holding the operand.
TEST_F(LinkTest, PullValueIntoItsOwnInputs) {
  EnableDispatch();
  TData d = Int(7);
  PullValue(d, TLink{}, nullptr, d);
  EXPECT_TRUE(IsInt(d));
  EXPECT_EQ(d.IntValue, 7);

  TData fallback = Int(4);
  TData incoming = Int(5);
  PullValue(incoming, TLink{}, &fallback, fallback);
  EXPECT_EQ(fallback.IntValue, 4);
  EXPECT_EQ(incoming.IntValue, 5);
}

// A null incoming value is not consumed, but PullValue detaches whatever chain it still heads.
TEST_F(LinkTest, ANullIncomingValueKeepsItsChainExceptForPullValue) {
  EnableDispatch();
  TData rest = Int(2);
  TData d;
  d.Next = &rest;
  EXPECT_EQ(PullText(d, TLink{}, ""), "");
  EXPECT_EQ(PullReal(d, TLink{}, 0.0), 0.0);
  EXPECT_EQ(d.Next, &rest);
  TData result = Int(9);
  PullValue(d, TLink{}, nullptr, result);
  EXPECT_TRUE(IsNull(result));
  EXPECT_EQ(result.Next, nullptr);
  EXPECT_EQ(d.Next, nullptr);
}

TEST_F(LinkTest, ALinkedPointWinsEvenWithANullAnswer) {
  EnableDispatch();
  Source nothing;  // answers null
  TData d = Int(5);
  EXPECT_EQ(PullReal(d, MakeLink<&Source::var>(0, &nothing), 3.0), 0.0);
  EXPECT_EQ(d.IntValue, 5);
}

TEST_F(LinkTest, TheNoLinkMarkerFallsBackLikeAnUnlinkedPoint) {
  EnableDispatch();
  Source far;
  far.value.Kind = KindUnlinked;
  const TLink pull = MakeLink<&Source::var>(0, &far);
  TData d = Int(5);
  EXPECT_EQ(PullReal(d, pull, 7.0), 7.0);
  EXPECT_EQ(PullReal(d, pull, 0.0), 5.0);
  EXPECT_TRUE(IsNull(d));
  TData result;
  d = Int(6);
  PullValue(d, pull, nullptr, result);
  EXPECT_EQ(result.IntValue, 6);
}

TEST_F(LinkTest, PullRawMarksAnUnlinkedPoint) {
  EnableDispatch();
  TData d = Int(5);
  PullRaw(d, TLink{});
  EXPECT_EQ(d.Kind, KindUnlinked);
  Source s{Int(8)};
  PullRaw(d, MakeLink<&Source::var>(0, &s));
  EXPECT_EQ(d.IntValue, 8);
}

struct OneItem : ArraySource {
  bool ReadItem(double, TData& out) override {
    MakeInt(out, 1);
    return true;
  }
};

struct OneCell : MatrixSource {
  void ReadItem(std::int32_t, std::int32_t, TData& out) override { MakeInt(out, 1); }
};

TEST_F(LinkTest, PullIntArrayAndMatrix) {
  EnableDispatch();
  OneItem array;
  Source s;
  MakeArray(s.value, &array);
  const TLink link = MakeLink<&Source::var>(0, &s);
  EXPECT_EQ(PullArray(link), &array);
  EXPECT_EQ(PullMatrix(link), nullptr);
  EXPECT_EQ(PullArray(TLink{}), nullptr);
  OneCell matrix;
  MakeMatrix(s.value, &matrix);
  EXPECT_EQ(PullMatrix(link), &matrix);
  EXPECT_EQ(PullArray(link), nullptr);
  EXPECT_EQ(PullMatrix(TLink{}), nullptr);
  s.value = Int(12);
  EXPECT_EQ(PullInt(link), 12);
  EXPECT_EQ(PullArray(link), nullptr);
  EXPECT_EQ(PullInt(TLink{}), 0);
}

std::vector<int> startupOrder;
void Second(void* arg) { startupOrder.push_back(*static_cast<int*>(arg)); }
void First(void* arg) {
  startupOrder.push_back(*static_cast<int*>(arg));
  static int two = 2;
  AddStartupHandler(&Second, &two);  // appended while the list runs
}

TEST_F(LinkTest, StartupHandlersAppendedDuringTheRunRunInTheSamePass) {
  startupOrder.clear();
  int one = 1;
  AddStartupHandler(&First, &one);
  EXPECT_FALSE(Dispatch().Started);
  RunStartupHandlers();
  EXPECT_EQ(startupOrder, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Dispatch().Started);
  EXPECT_TRUE(Dispatch().StartupHandlers.empty());
}

TEST_F(LinkTest, HubGivesEveryOutputTheValueAsItArrived) {
  EnableDispatch();
  Probe deep{"deep"};
  Probe first{"first", true, 99, MakeLink<&Probe::in>(0, &deep)};  // rewrites its copy
  Probe second{"second"};
  Probe third{"third"};
  Hub hub;
  hub.InCount = 3;
  hub.SetOutCount(3);
  hub.outEvent[0] = MakeLink<&Probe::in>(0, &first);
  hub.outEvent[1] = MakeLink<&Probe::in>(1, &second);
  hub.outEvent[2] = MakeLink<&Probe::in>(2, &third);

  TData d = Int(7);
  FireValue(MakeLink<&Hub::inEvent>(2, &hub), d);
  // output 0's continued chain ends before output 1 starts
  EXPECT_EQ(calls, (std::vector<std::string>{"first:7@0", "deep:99@0", "second:7@1", "third:7@2"}));
  EXPECT_EQ(d.Kind, KindInt);
  EXPECT_EQ(d.IntValue, 7);
  EXPECT_EQ(hub.OutCount(), 3);
}

TEST_F(LinkTest, HubEndsTheContinuationOfItsCaller) {
  EnableDispatch();
  Probe c{"c"};
  Probe b{"b", true, 5, MakeLink<&Probe::in>(0, &c)};
  Hub hub;
  hub.SetOutCount(1);
  hub.outEvent[0] = MakeLink<&Probe::in>(0, &b);
  Probe a{"a", true, 4, MakeLink<&Hub::inEvent>(0, &hub)};
  TData d = Int(1);
  FireValue(MakeLink<&Probe::in>(0, &a), d);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1@0", "b:4@0", "c:5@0"}));
  EXPECT_EQ(d.Kind, KindInt);  // the hub's copy went on; the caller's record stopped at 4
  EXPECT_EQ(d.IntValue, 4);
}

}  // namespace
}  // namespace rcf
