// The capacitance unit sub-scheme: the capacitance list's index (0, 1, 2) becomes the divisor dC
// (1000, 1000000, 1000000000) that, with kilo-ohms, turns the typed capacitance into farads.
//   holder inEvent 0 -> pulls the index through the holder's getData 0; for 0 to 2 keeps dC and
//                       passes it on to the holder's outEvent 0; for any other index does nothing.
//   holder varData 0 -> the dC of the last recompute (null before the first).
#pragma once

#include <memory>

#include "scheme/UnitChoiceScheme.h"

namespace rcf {

class CapacitanceUnitScheme : public UnitChoiceScheme {
 public:
  // The holder's Creator.
  static SubSchemeBoundary* Create(SubSchemeHolder& holder, platform::Window* parent, void* owner);

  CapacitanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner);
  ~CapacitanceUnitScheme() override;
};

}  // namespace rcf
