// Construction of the capacitance unit sub-scheme: elements, then links, in their fixed order.
#include "scheme/CapacitanceUnitScheme.h"

namespace rcf {

SubSchemeBoundary* CapacitanceUnitScheme::Create(SubSchemeHolder& holder, platform::Window* parent,
                                                 void* owner) {
  return CreateUnitScheme<CapacitanceUnitScheme>(holder, parent, owner);
}

CapacitanceUnitScheme::CapacitanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent,
                                             void* owner)
    : UnitChoiceScheme(holder, parent, owner, {1000.0, 1000000.0, 1000000000.0}) {
  // The holder reads the cell itself, with no arithmetic in between, so the constants 1000,
  // 1000000 and 1000000000 serve as divisors just as they stand.
  Boundary->getData[0] = MakeLink<&MemoryCell::varValue>(0, Chosen.get());
  Boundary->outEvent[0] = MakeLink<&Branch::inCompare>(0, Is0.get());
  LinkChoice();
  // The boundary hears of a choice only through the cell, so an index that matches no row sends
  // nothing out and leaves the last divisor in place.
  Chosen->outData = MakeLink<&SubSchemeBoundary::inEvent>(0, Boundary.get());
  Merge->outEvent[0] = MakeLink<&MemoryCell::inValue>(0, Chosen.get());
}

CapacitanceUnitScheme::~CapacitanceUnitScheme() = default;

}  // namespace rcf
