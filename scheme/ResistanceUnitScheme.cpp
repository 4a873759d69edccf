// Construction of the resistance unit sub-scheme: elements, then links, in their fixed order.
#include "scheme/ResistanceUnitScheme.h"

#include "scheme/SchemeParts.h"

namespace rcf {

SubSchemeBoundary* ResistanceUnitScheme::Create(SubSchemeHolder& holder, platform::Window* parent,
                                                void* owner) {
  return CreateUnitScheme<ResistanceUnitScheme>(holder, parent, owner);
}

ResistanceUnitScheme::ResistanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent,
                                           void* owner)
    : UnitChoiceScheme(holder, parent, owner, {1.0, 1000.0, 1000000.0}) {
  PerKilo = MakeArithmetic(Arithmetic::Divide, 1000.0);

  Boundary->outEvent[0] = MakeLink<&Branch::inCompare>(0, Is0.get());
  Boundary->getData[0] = MakeLink<&Arithmetic::varResult>(0, PerKilo.get());
  LinkChoice();
  Chosen->outData = PerKilo->LinkOperation(0);
  Merge->outEvent[0] = MakeLink<&MemoryCell::inValue>(0, Chosen.get());
  PerKilo->outResult = MakeLink<&SubSchemeBoundary::inEvent>(0, Boundary.get());
  PerKilo->getOp1 = MakeLink<&MemoryCell::varValue>(0, Chosen.get());
}

// The shared elements go after it, in the base's destructor.
ResistanceUnitScheme::~ResistanceUnitScheme() { PerKilo.reset(); }

}  // namespace rcf
