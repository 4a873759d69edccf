// The sub-scheme holder and boundary: when the sub-scheme is built, start-up handlers around the
// build, values and pulls crossing by reference, the not-linked marker, and destruction.
#include "runtime/SubScheme.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/runtime/Probes.h"

namespace rcf {
namespace {

using namespace probe;

std::vector<std::string>* events = nullptr;

// What the creation routine was given, and whether Started was set while the sub-scheme was built.
struct CreatorCall {
  SubSchemeHolder* holder;
  platform::Window* parent;
  void* owner;
  bool startedDuringBuild;
};
std::vector<CreatorCall> creatorCalls;

// An inner element: registers a start-up handler when made, logs its events and its destruction,
// answers 11, and continues with 42.
struct InnerElement {
  explicit InnerElement(std::string n) : name(std::move(n)) {
    AddStartupHandler(&InnerElement::startup, this);
  }
  ~InnerElement() { events->push_back("~" + name); }

  static void startup(void* self) {
    events->push_back("startup " + static_cast<InnerElement*>(self)->name);
  }
  void in(TData& d, std::uint16_t /*index*/) {
    events->push_back(name + ":" + Describe(d));
    lastRecord = &d;
    ContinueInt(d, out, 42);
  }
  void var(TData& d, std::uint16_t /*index*/) {
    lastRecord = &d;
    MakeInt(d, 11);
  }

  std::string name;
  TLink out;
  const TData* lastRecord = nullptr;
};

// boundary outEvent 0 -> First.in -> boundary inEvent 0;  boundary getData 0 -> First.var.
// Boundary outEvent 1 and getData 1 stay unlinked.
class TestScheme : public SubSchemeBase {
 public:
  static SubSchemeBoundary* Create(SubSchemeHolder& holder, platform::Window* parent, void* owner) {
    creatorCalls.push_back({&holder, parent, owner, Dispatch().Started});
    auto* scheme = new TestScheme(holder, parent, owner);
    return scheme->Boundary.get();
  }

  TestScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner)
      : SubSchemeBase(holder, parent, owner) {
    Boundary = std::make_unique<SubSchemeBoundary>();
    Boundary->outEvent.resize(2);
    Boundary->getData.resize(2);
    Boundary->Holder = &holder;
    Boundary->SubScheme = this;
    First = std::make_unique<InnerElement>("first");
    Second = std::make_unique<InnerElement>("second");

    Boundary->outEvent[0] = MakeLink<&InnerElement::in>(0, First.get());
    Boundary->getData[0] = MakeLink<&InnerElement::var>(0, First.get());
    First->out = MakeLink<&SubSchemeBoundary::inEvent>(0, Boundary.get());
  }
  ~TestScheme() override {
    Second.reset();
    First.reset();
    Boundary.reset();
  }

  std::unique_ptr<SubSchemeBoundary> Boundary;
  std::unique_ptr<InnerElement> First;
  std::unique_ptr<InnerElement> Second;
};

int parentStandIn;
int ownerStandIn;
platform::Window* const Parent = reinterpret_cast<platform::Window*>(&parentStandIn);

class SubSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    events = &log;
    creatorCalls.clear();
  }
  void TearDown() override {
    holder.reset();  // its sub-scheme logs while going
    events = nullptr;
    ResetDispatch();
  }

  // Sized and linked as an outer scheme does it; Creator last.
  void makeHolder(bool createOnUse) {
    holder = std::make_unique<SubSchemeHolder>(Parent);
    holder->CreateOnUse = createOnUse;
    holder->Owner = &ownerStandIn;
    holder->outEvent.resize(2);
    holder->getData.resize(2);
    holder->outEvent[0] = outside.link();
    holder->getData[0] = outsideSource.link();
    holder->SetCreator(&TestScheme::Create);
  }
  TestScheme& scheme() { return *static_cast<TestScheme*>(holder->Boundary()->SubScheme); }
  TLink holderIn(std::uint16_t n) { return MakeLink<&SubSchemeHolder::inEvent>(n, holder.get()); }
  TLink holderVar(std::uint16_t n) { return MakeLink<&SubSchemeHolder::varData>(n, holder.get()); }

  std::vector<std::string> log;
  Recorder outside{log, "outside"};
  Source outsideSource{Int(23)};
  std::unique_ptr<SubSchemeHolder> holder;
};

TEST_F(SubSchemeTest, BuildsWhenCreatorIsAssigned) {
  holder = std::make_unique<SubSchemeHolder>(Parent);
  holder->Owner = &ownerStandIn;
  holder->outEvent.resize(1);
  EXPECT_EQ(holder->Boundary(), nullptr);
  holder->SetCreator(&TestScheme::Create);

  ASSERT_EQ(creatorCalls.size(), 1u);
  EXPECT_EQ(creatorCalls[0].holder, holder.get());
  EXPECT_EQ(creatorCalls[0].parent, Parent);
  EXPECT_EQ(creatorCalls[0].owner, &ownerStandIn);
  ASSERT_NE(holder->Boundary(), nullptr);
  EXPECT_EQ(holder->Boundary()->Holder, holder.get());

  EnableDispatch();
  TData d;
  holder->varData(d, 0);
  FireNull(holderIn(0));
  EXPECT_EQ(creatorCalls.size(), 1u);
}

TEST_F(SubSchemeTest, BuildsOnFirstUseWhenAsked) {
  for (const bool byPull : {true, false}) {
    SCOPED_TRACE(byPull ? "first use: varData" : "first use: inEvent");
    creatorCalls.clear();
    makeHolder(true);
    EXPECT_EQ(holder->Boundary(), nullptr);
    EXPECT_TRUE(creatorCalls.empty());

    TData d;
    if (byPull) {
      holder->varData(d, 0);
    } else {
      holder->inEvent(d, 1);
    }
    EXPECT_NE(holder->Boundary(), nullptr);
    holder->varData(d, 0);
    holder->inEvent(d, 1);
    EXPECT_EQ(creatorCalls.size(), 1u);
  }
}

TEST_F(SubSchemeTest, BuiltBeforeTheStartItsHandlersWaitForTheStart) {
  makeHolder(false);
  EXPECT_FALSE(creatorCalls.at(0).startedDuringBuild);
  EXPECT_FALSE(Dispatch().Started);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Dispatch().StartupHandlers.size(), 2u);

  RunStartupHandlers();
  EXPECT_EQ(log, (std::vector<std::string>{"startup first", "startup second"}));
}

TEST_F(SubSchemeTest, BuiltAfterTheStartItsHandlersRunInsideTheBuild) {
  EnableDispatch();
  RunStartupHandlers();
  makeHolder(false);
  EXPECT_FALSE(creatorCalls.at(0).startedDuringBuild);
  EXPECT_TRUE(Dispatch().Started);
  EXPECT_TRUE(Dispatch().StartupHandlers.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"startup first", "startup second"}));
}

TEST_F(SubSchemeTest, BuiltInsideARunningChainItsHandlersRunBeforeTheEventGoesIn) {
  EnableDispatch();
  RunStartupHandlers();
  makeHolder(true);
  FireInt(holderIn(0), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"startup first", "startup second", "first:int 5",
                                           "outside:int 42"}));
  EXPECT_TRUE(Dispatch().Started);
}

TEST_F(SubSchemeTest, TheCallersRecordGoesInAndComesOutRewritten) {
  makeHolder(false);
  EnableDispatch();
  TData d;
  MakeInt(d, 5);
  FireValue(holderIn(0), d);

  EXPECT_EQ(log, (std::vector<std::string>{"first:int 5", "outside:int 42"}));
  EXPECT_EQ(scheme().First->lastRecord, &d);
  EXPECT_EQ(outside.lastRecord, &d);
  EXPECT_EQ(d.Kind, KindInt);  // the continuation ended in the caller's loop
  EXPECT_EQ(d.IntValue, 42);

  log.clear();
  holder->outEvent[0] = TLink{};  // nothing outside: the value still comes back in the record
  MakeInt(d, 6);
  FireValue(holderIn(0), d);
  EXPECT_EQ(log, std::vector<std::string>{"first:int 6"});
  EXPECT_EQ(d.IntValue, 42);
}

TEST_F(SubSchemeTest, PullsCrossWithTheCallersRecord) {
  makeHolder(false);
  EnableDispatch();

  TData d;
  holder->varData(d, 0);
  EXPECT_EQ(scheme().First->lastRecord, &d);
  EXPECT_EQ(Describe(d), "int 11");

  TData inner;
  scheme().Boundary->varData(inner, 0);
  EXPECT_EQ(outsideSource.lastRecord, &inner);
  EXPECT_EQ(Describe(inner), "int 23");
}

TEST_F(SubSchemeTest, NothingLinkedAtTheFarEndReachesTheElementThatAsked) {
  makeHolder(false);
  EnableDispatch();

  // Outside asking in: the boundary's getData 1 is not linked.
  TData d = Text("kept");
  holder->varData(d, 1);
  EXPECT_EQ(d.Kind, KindUnlinked);

  TData incoming = Int(8);
  EXPECT_EQ(PullReal(incoming, holderVar(1), 5.0), 5.0);
  EXPECT_EQ(Describe(incoming), "int 8");  // the default won; nothing consumed
  EXPECT_EQ(PullReal(incoming, holderVar(1), 0.0), 8.0);
  EXPECT_EQ(PullReal(incoming, holderVar(0), 5.0), 11.0);  // linked: the answer wins

  // Inside asking out: the holder's getData 1 is not linked.
  const TLink boundaryVar1 = MakeLink<&SubSchemeBoundary::varData>(1, scheme().Boundary.get());
  const TData fallback = Text("default");
  TData result;
  TData in = Int(3);
  PullValue(in, boundaryVar1, &fallback, result);
  EXPECT_EQ(Describe(result), "str default");
  PullValue(in, boundaryVar1, nullptr, result);
  EXPECT_EQ(Describe(result), "int 3");
}

TEST_F(SubSchemeTest, TheHolderDestroysItsSubSchemeElementsInReverse) {
  makeHolder(false);
  holder.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"~second", "~first"}));

  makeHolder(true);  // never used: nothing was built, nothing to destroy
  holder.reset();
  EXPECT_EQ(creatorCalls.size(), 1u);
}

// A number beyond the arrays is a scheme class's mistake: debug builds stop on it; otherwise it
// is a point that is not linked.
TEST_F(SubSchemeTest, NumbersBeyondTheArraysStopDebugBuilds) {
  makeHolder(false);
  EnableDispatch();
  TData d = Int(1);
  EXPECT_DEBUG_DEATH(holder->inEvent(d, 2), "out of range");
  EXPECT_DEBUG_DEATH(holder->varData(d, 2), "out of range");
  EXPECT_DEBUG_DEATH(scheme().Boundary->inEvent(d, 2), "out of range");
  EXPECT_DEBUG_DEATH(scheme().Boundary->varData(d, 2), "out of range");
#ifdef NDEBUG
  EXPECT_EQ(d.Kind, KindUnlinked);
  EXPECT_TRUE(log.empty());
#endif
}

}  // namespace
}  // namespace rcf
