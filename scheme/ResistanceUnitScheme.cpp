// Construction of the resistance unit sub-scheme: elements, then links, in their fixed order.
#include "scheme/ResistanceUnitScheme.h"

namespace rcf {

SubSchemeBoundary* ResistanceUnitScheme::Create(SubSchemeHolder& holder, platform::Window* parent,
                                                void* owner) {
  // Owned by the holder through the boundary's SubScheme from here on.
  auto* scheme = new ResistanceUnitScheme(holder, parent, owner);
  return scheme->Boundary.get();
}

ResistanceUnitScheme::ResistanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent,
                                           void* owner)
    : UnitChoiceScheme(holder, parent, owner, {1.0, 1000.0, 1000000.0}) {
  PerKilo = std::make_unique<Arithmetic>();
  PerKilo->Operation = Arithmetic::Divide;
  PerKilo->Op1 = 0.0;
  PerKilo->Op2 = 1000.0;
  PerKilo->ResultType = 1;
  PerKilo->SetDefault(0.0);
  PerKilo->SetAngleMode(0);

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
