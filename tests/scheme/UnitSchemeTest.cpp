// The unit sub-schemes, seen through their holder as the main scheme uses them: the unit index
// pulled through getData 0, the value fired on outEvent 0 and answered by varData 0.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "scheme/CapacitanceUnitScheme.h"
#include "scheme/ResistanceUnitScheme.h"
#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

// A holder sized, linked and given its Creator the way the main scheme does, while dispatch is
// still off; dispatch goes on afterwards, as at the application start.
class UnitScheme {
 public:
  UnitScheme(SubSchemeCreator creator, std::vector<std::string>& log) : unitValue(log, "value") {
    holder.CreateOnUse = false;
    holder.Owner = &ownerStandIn;
    holder.outEvent.resize(1);
    holder.getData.resize(1);
    holder.outEvent[0] = unitValue.link();
    holder.getData[0] = unitIndex.link();
    holder.SetCreator(creator);
    EnableDispatch();
  }

  // What the main scheme's hubs do: the holder's inEvent 0 with a copy of the value at hand.
  TData recompute(std::int32_t index, TData incoming = Int(77)) {
    MakeInt(unitIndex.value, index);
    FireValue(MakeLink<&SubSchemeHolder::inEvent>(0, &holder), incoming);
    return incoming;
  }
  TData answer() {
    TData d;
    holder.varData(d, 0);
    return d;
  }

  int ownerStandIn = 0;
  Recorder unitValue;
  Source unitIndex;
  SubSchemeHolder holder{nullptr};
};

class UnitSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDispatch(); }
  void TearDown() override { ResetDispatch(); }

  std::vector<std::string> log;
};

struct UnitCase {
  const char* scheme;
  SubSchemeCreator creator;
  std::int32_t index;
  std::optional<double> value;  // none: nothing fired, nothing stored
  int indexPulls;
  std::string recordAfter;  // what the caller's record holds when inEvent returns
};

TEST_F(UnitSchemeTest, IndexTable) {
  const auto r = &ResistanceUnitScheme::Create;
  const auto c = &CapacitanceUnitScheme::Create;
  const UnitCase cases[] = {
      // The resistance side fires kR from PerKilo; the record keeps the constant it chose.
      {"resistance", r, 0, 0.001, 1, "real 1"},
      {"resistance", r, 1, 1.0, 2, "real 1000"},
      {"resistance", r, 2, 1000.0, 3, "real 1000000"},
      {"resistance", r, -1, std::nullopt, 3, "int 77"},
      {"resistance", r, 3, std::nullopt, 3, "int 77"},
      // The capacitance side passes dC on in the record itself.
      {"capacitance", c, 0, 1000.0, 1, "real 1000"},
      {"capacitance", c, 1, 1000000.0, 2, "real 1000000"},
      {"capacitance", c, 2, 1000000000.0, 3, "real 1000000000"},
      {"capacitance", c, -1, std::nullopt, 3, "int 77"},
      {"capacitance", c, 7, std::nullopt, 3, "int 77"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.scheme) + " index " + std::to_string(k.index));
    ResetDispatch();
    log.clear();
    UnitScheme unit(k.creator, log);
    const std::string initial = k.creator == r ? "real 0" : "null";
    EXPECT_EQ(Describe(unit.answer()), initial);

    const TData after = unit.recompute(k.index);
    EXPECT_EQ(unit.unitIndex.pulls, k.indexPulls);
    EXPECT_EQ(Describe(after), k.recordAfter);
    if (k.value) {
      ASSERT_EQ(unit.unitValue.seen.size(), 1u);
      EXPECT_EQ(unit.unitValue.seen[0].Kind, KindReal);
      EXPECT_EQ(unit.unitValue.seen[0].RealValue, *k.value);
      const TData answered = unit.answer();
      EXPECT_EQ(answered.Kind, KindReal);
      EXPECT_EQ(answered.RealValue, *k.value);
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(Describe(unit.answer()), initial);
    }
  }
}

TEST_F(UnitSchemeTest, AnIndexOutsideTheListKeepsThePreviousValue) {
  for (const auto creator : {&ResistanceUnitScheme::Create, &CapacitanceUnitScheme::Create}) {
    ResetDispatch();
    log.clear();
    UnitScheme unit(creator, log);
    unit.recompute(2);
    const TData kept = unit.answer();
    ASSERT_EQ(log.size(), 1u);

    unit.recompute(-1);
    unit.recompute(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Describe(unit.answer()), Describe(kept));
  }
}

TEST_F(UnitSchemeTest, AnUnchangedIndexFiresTheSameValueAgain) {
  UnitScheme unit(&ResistanceUnitScheme::Create, log);
  unit.recompute(0);
  unit.recompute(0);
  EXPECT_EQ(log, (std::vector<std::string>{"value:real 0.001", "value:real 0.001"}));
}

TEST_F(UnitSchemeTest, NothingHappensWhileDispatchIsOff) {
  std::vector<std::string> events;
  UnitScheme unit(&CapacitanceUnitScheme::Create, events);
  ResetDispatch();  // as before the application start
  unit.recompute(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(unit.unitIndex.pulls, 0);
}

}  // namespace
}  // namespace rcf
