// The constant element: what it emits, and that it continues in the caller's loop.
#include "runtime/Constant.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

// Feeds a record into a constant element and checks what leaves through outData. Emission has two
// halves: inEmit rewrites the caller's record and marks it with ContinueFlag and a link, and
// FireValue then delivers that same record. The table test drives both halves together, while the
// last test calls inEmit alone to see the first.
class ConstantTest : public DispatchTest {};

struct EmitCase {
  const char* what;
  TData data;
  std::optional<TData> pulled;  // what getData answers; none: not linked
  TData incoming;
  std::string emitted;
};

TEST_F(ConstantTest, EmitsDataThePulledValueOrNull) {
  // Linked before the table copies the head, so that its row carries 9, 2, 3.
  TData third = Int(3);
  TData second = Int(2);
  second.Next = &third;
  TData chain = Int(9);
  chain.Next = &second;

  const EmitCase cases[] = {
      {"Data whatever comes in", Int(1), std::nullopt, Int(5), "int 1"},
      {"Data, not a chain", Int(1), std::nullopt, chain, "int 1"},
      {"null Data discards the input", Null(), std::nullopt, Int(5), "null"},
      {"a linked source wins", Int(1), Text("x"), Int(5), "str x"},
      {"a linked source answering null wins", Int(1), Null(), Int(5), "null"},
      {"nothing at the far end: Data", Int(1), Unlinked(), Int(5), "int 1"},
      {"nothing at the far end, no Data", Null(), Unlinked(), Int(5), "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Constant constant;
    Source source(c.pulled.value_or(Null()));
    Recorder out(log, "out");
    constant.Data = c.data;
    if (c.pulled) constant.getData = source.link();
    constant.outData = out.link();

    TData d = c.incoming;
    FireValue(MakeLink<&Constant::inEmit>(0, &constant), d);

    EXPECT_EQ(log, std::vector<std::string>{"out:" + c.emitted});
    // For the incoming chain 9, 2, 3 this shows that the records behind the head are dropped as
    // well.
    EXPECT_EQ(out.seen.at(0).Next, nullptr);
    EXPECT_EQ(out.lastRecord, &d);  // the firer's own record went on
  }
}

TEST_F(ConstantTest, ContinuesInsteadOfFiring) {
  Constant constant;
  Recorder out(log, "out");
  MakeInt(constant.Data, 4);
  constant.outData = out.link();

  TData d = Int(1);
  constant.inEmit(d, 0);
  // Nothing follows the continuation here, so the recorder must stay silent.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(d.Kind, KindInt | ContinueFlag);
  EXPECT_EQ(d.IntValue, 4);
  EXPECT_EQ(d.Continuation, &constant.outData);
}

}  // namespace
}  // namespace rcf
