// The elements and links the two unit sub-schemes share, in their order.
#include "scheme/UnitChoiceScheme.h"

namespace rcf {

namespace {

std::unique_ptr<Branch> IndexIs(std::int32_t index) {
  auto branch = std::make_unique<Branch>();
  branch->Type = CompareEqual;
  MakeInt(branch->Op2, index);
  // The left operand stays null here; LinkChoice links getOp1, through which the index is pulled
  // from the boundary.
  MakeNull(branch->Op1);
  return branch;
}

std::unique_ptr<Constant> Value(double value) {
  auto constant = std::make_unique<Constant>();
  MakeReal(constant->Data, value);
  return constant;
}

}  // namespace

UnitChoiceScheme::UnitChoiceScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner,
                                   const std::array<double, 3>& values)
    : SubSchemeBase(holder, parent, owner), Owner(owner) {
  Boundary = std::make_unique<SubSchemeBoundary>();
  Boundary->outEvent.resize(1);
  Boundary->getData.resize(1);
  Boundary->Holder = &holder;
  // The holder reaches the scheme through this pointer, and CreateUnitScheme returns only the
  // boundary, so it has to be set here.
  Boundary->SubScheme = this;

  Is0 = IndexIs(0);
  Is1 = IndexIs(1);
  Is2 = IndexIs(2);
  Value0 = Value(values[0]);
  Value1 = Value(values[1]);
  Value2 = Value(values[2]);
  Chosen = std::make_unique<MemoryCell>();

  Merge = std::make_unique<Hub>();
  Merge->InCount = 3;
  Merge->SetOutCount(1);
}

// The comparisons form a chain tried in turn. Index 1 fails Is0, matches Is1, and Value1 goes
// through hub input 1 towards the cell. The derived constructor links both ends: the boundary to
// Is0 and the hub to Chosen.
void UnitChoiceScheme::LinkChoice() {
  Is0->outTrue = MakeLink<&Constant::inEmit>(0, Value0.get());
  Is0->outFalse = MakeLink<&Branch::inCompare>(0, Is1.get());
  Is0->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  Is1->outTrue = MakeLink<&Constant::inEmit>(0, Value1.get());
  Is1->outFalse = MakeLink<&Branch::inCompare>(0, Is2.get());
  Is1->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  // Is2 gets no outFalse link, so an index such as -1 ends here and Chosen keeps its earlier
  // value.
  Is2->outTrue = MakeLink<&Constant::inEmit>(0, Value2.get());
  Is2->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  Value0->outData = MakeLink<&Hub::inEvent>(0, Merge.get());
  Value1->outData = MakeLink<&Hub::inEvent>(1, Merge.get());
  Value2->outData = MakeLink<&Hub::inEvent>(2, Merge.get());
}

// Runs after the derived destructor, so elements added there are already gone.
UnitChoiceScheme::~UnitChoiceScheme() {
  Merge.reset();
  Chosen.reset();
  Value2.reset();
  Value1.reset();
  Value0.reset();
  Is2.reset();
  Is1.reset();
  Is0.reset();
  Boundary.reset();
}

}  // namespace rcf
