// The resistance unit sub-scheme: the resistance list's index (0, 1, 2) becomes the factor kR
// (0.001, 1, 1000) that turns the typed resistance into kilo-ohms.
//   holder inEvent 0 -> pulls the index through the holder's getData 0; for 0 to 2 keeps kR and
//                       fires it on the holder's outEvent 0; for any other index does nothing.
//   holder varData 0 -> the kR of the last recompute (the real 0 before the first).
#pragma once

#include <memory>

#include "runtime/Arithmetic.h"
#include "scheme/UnitChoiceScheme.h"

namespace rcf {

class ResistanceUnitScheme : public UnitChoiceScheme {
 public:
  // The holder's Creator.
  static SubSchemeBoundary* Create(SubSchemeHolder& holder, platform::Window* parent, void* owner);

  ResistanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner);
  ~ResistanceUnitScheme() override;

  std::unique_ptr<Arithmetic> PerKilo;
};

}  // namespace rcf
