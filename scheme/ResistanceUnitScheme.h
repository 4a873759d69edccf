// The resistance unit sub-scheme: the resistance list's index (0, 1, 2) becomes the factor kR
// (0.001, 1, 1000) that turns the typed resistance into kilo-ohms.
//   holder inEvent 0 -> pulls the index through the holder's getData 0; for 0 to 2 keeps kR and
//                       fires it on the holder's outEvent 0; for any other index does nothing.
//   holder varData 0 -> the kR of the last recompute (the real 0 before the first).
#pragma once

#include <memory>

#include "runtime/Arithmetic.h"
#include "runtime/Branch.h"
#include "runtime/Constant.h"
#include "runtime/Hub.h"
#include "runtime/MemoryCell.h"
#include "runtime/SubScheme.h"

namespace rcf {

class ResistanceUnitScheme : public SubSchemeBase {
 public:
  // The holder's Creator.
  static SubSchemeBoundary* Create(SubSchemeHolder& holder, platform::Window* parent, void* owner);

  ResistanceUnitScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner);
  ~ResistanceUnitScheme() override;

  void* Owner;
  std::unique_ptr<SubSchemeBoundary> Boundary;
  std::unique_ptr<Branch> Is0;
  std::unique_ptr<Branch> Is1;
  std::unique_ptr<Branch> Is2;
  std::unique_ptr<Constant> Value0;
  std::unique_ptr<Constant> Value1;
  std::unique_ptr<Constant> Value2;
  std::unique_ptr<MemoryCell> Chosen;
  std::unique_ptr<Hub> Merge;
  std::unique_ptr<Arithmetic> PerKilo;
};

}  // namespace rcf
