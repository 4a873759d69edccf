// What the two unit sub-schemes share: a boundary, three comparisons of the list's index with 0,
// 1 and 2, the three values to choose from, a hub that merges them, and the cell that keeps the
// chosen one. Each unit sub-scheme links its boundary and adds what follows the cell.
#pragma once

#include <array>
#include <memory>

#include "runtime/Branch.h"
#include "runtime/Constant.h"
#include "runtime/Hub.h"
#include "runtime/MemoryCell.h"
#include "runtime/SubScheme.h"

namespace rcf {

class UnitChoiceScheme : public SubSchemeBase {
 public:
  ~UnitChoiceScheme() override;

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

 protected:
  // Creates the shared elements, in order; values are those of index 0, 1 and 2.
  UnitChoiceScheme(SubSchemeHolder& holder, platform::Window* parent, void* owner,
                   const std::array<double, 3>& values);
  // The links from the comparisons to the values and from the values into the hub.
  void LinkChoice();
};

// The creation routine both unit sub-schemes share: the scheme is owned by the holder, through
// the boundary's SubScheme, from here on.
template <class Scheme>
SubSchemeBoundary* CreateUnitScheme(SubSchemeHolder& holder, platform::Window* parent,
                                    void* owner) {
  auto* scheme = new Scheme(holder, parent, owner);
  return scheme->Boundary.get();
}

}  // namespace rcf
