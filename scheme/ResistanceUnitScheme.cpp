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
    : SubSchemeBase(holder, parent, owner), Owner(owner) {
  Boundary = std::make_unique<SubSchemeBoundary>();
  Boundary->outEvent.resize(1);
  Boundary->getData.resize(1);
  Boundary->Holder = &holder;
  Boundary->SubScheme = this;

  Is0 = std::make_unique<Branch>();
  Is0->Type = CompareEqual;
  MakeInt(Is0->Op2, 0);
  MakeNull(Is0->Op1);

  Is1 = std::make_unique<Branch>();
  Is1->Type = CompareEqual;
  MakeInt(Is1->Op2, 1);
  MakeNull(Is1->Op1);

  Is2 = std::make_unique<Branch>();
  Is2->Type = CompareEqual;
  MakeInt(Is2->Op2, 2);
  MakeNull(Is2->Op1);

  Value0 = std::make_unique<Constant>();
  MakeReal(Value0->Data, 1.0);

  Value1 = std::make_unique<Constant>();
  MakeReal(Value1->Data, 1000.0);

  Value2 = std::make_unique<Constant>();
  MakeReal(Value2->Data, 1000000.0);

  Chosen = std::make_unique<MemoryCell>();

  Merge = std::make_unique<Hub>();
  Merge->InCount = 3;
  Merge->SetOutCount(1);

  PerKilo = std::make_unique<Arithmetic>();
  PerKilo->Operation = Arithmetic::Divide;
  PerKilo->Op1 = 0.0;
  PerKilo->Op2 = 1000.0;
  PerKilo->ResultType = 1;
  PerKilo->SetDefault(0.0);
  PerKilo->SetAngleMode(0);

  Boundary->outEvent[0] = MakeLink<&Branch::inCompare>(0, Is0.get());
  Boundary->getData[0] = MakeLink<&Arithmetic::varResult>(0, PerKilo.get());
  Is0->outTrue = MakeLink<&Constant::inEmit>(0, Value0.get());
  Is0->outFalse = MakeLink<&Branch::inCompare>(0, Is1.get());
  Is0->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  Is1->outTrue = MakeLink<&Constant::inEmit>(0, Value1.get());
  Is1->outFalse = MakeLink<&Branch::inCompare>(0, Is2.get());
  Is1->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  Is2->outTrue = MakeLink<&Constant::inEmit>(0, Value2.get());
  Is2->getOp1 = MakeLink<&SubSchemeBoundary::varData>(0, Boundary.get());
  Value0->outData = MakeLink<&Hub::inEvent>(0, Merge.get());
  Value1->outData = MakeLink<&Hub::inEvent>(1, Merge.get());
  Value2->outData = MakeLink<&Hub::inEvent>(2, Merge.get());
  Chosen->outData = PerKilo->LinkOperation(0);
  Merge->outEvent[0] = MakeLink<&MemoryCell::inValue>(0, Chosen.get());
  PerKilo->outResult = MakeLink<&SubSchemeBoundary::inEvent>(0, Boundary.get());
  PerKilo->getOp1 = MakeLink<&MemoryCell::varValue>(0, Chosen.get());
}

ResistanceUnitScheme::~ResistanceUnitScheme() {
  PerKilo.reset();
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
