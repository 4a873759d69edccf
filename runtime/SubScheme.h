// Sub-schemes: a whole smaller scheme held by one element of the outer scheme. The holder sits
// outside, the boundary inside mirrors its points; values and pulls cross unchanged, by reference.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Link.h"

namespace rcf {

namespace platform {
class Window;
}

class SubSchemeHolder;
class SubSchemeBoundary;

// Base of the generated sub-scheme classes. Its constructor takes what the creation routine is
// given and keeps none of it; the derived class keeps its boundary and every element it made, and
// destroys them in the reverse order of their creation.
class SubSchemeBase {
 public:
  SubSchemeBase(SubSchemeHolder& holder, platform::Window* parent, void* owner);
  SubSchemeBase(const SubSchemeBase&) = delete;
  SubSchemeBase& operator=(const SubSchemeBase&) = delete;
  virtual ~SubSchemeBase() = default;
};

// Builds a sub-scheme object (which records the holder and itself in its boundary) and returns
// the boundary. The object belongs to the holder from then on.
using SubSchemeCreator = SubSchemeBoundary* (*)(SubSchemeHolder& holder, platform::Window* parent,
                                                void* owner);

// The holder, an element of the outer scheme. Number n of a method or variable point selects
// entry n of the boundary's arrays.
//   inEvent n -> builds the sub-scheme if needed, then fires the boundary's outEvent n with the
//                caller's own record: what the sub-scheme writes into it, the caller sees.
//   varData n -> builds the sub-scheme if needed, then pulls the boundary's getData n into the
//                caller's record; KindUnlinked when that point is not linked.
//   outEvent n -> fired by the boundary's inEvent n.   getData n -> pulled by its varData n.
//   CreateOnUse, Owner -> stored settings. SetCreator builds at once unless CreateOnUse is set.
class SubSchemeHolder {
 public:
  explicit SubSchemeHolder(platform::Window* parent);
  SubSchemeHolder(const SubSchemeHolder&) = delete;
  SubSchemeHolder& operator=(const SubSchemeHolder&) = delete;
  // Destroys the sub-scheme object, which destroys its elements, the boundary last.
  ~SubSchemeHolder();

  void inEvent(TData& d, std::uint16_t index);
  void varData(TData& d, std::uint16_t index);

  void SetCreator(SubSchemeCreator creator);
  SubSchemeCreator Creator() const { return creator_; }
  // Builds the sub-scheme once, with Started cleared meanwhile; when the application had already
  // started, the start-up handlers the new elements registered run right away.
  void EnsureBuilt();

  SubSchemeBoundary* Boundary() const { return boundary_; }
  platform::Window* Parent() const { return parent_; }

  bool CreateOnUse = false;
  std::vector<TLink> outEvent;
  std::vector<TLink> getData;
  void* Owner = nullptr;

 private:
  SubSchemeBoundary* boundary_ = nullptr;
  SubSchemeCreator creator_ = nullptr;
  platform::Window* parent_;
  bool building_ = false;
};

// The boundary, an element inside the sub-scheme, sized by the generated class.
//   inEvent n -> fires the holder's outEvent n with the caller's own record.
//   varData n -> pulls the holder's getData n into the caller's record; KindUnlinked when that
//                point is not linked.
//   outEvent n -> fired by the holder's inEvent n.   getData n -> pulled by its varData n.
class SubSchemeBoundary {
 public:
  void inEvent(TData& d, std::uint16_t index);
  void varData(TData& d, std::uint16_t index);

  SubSchemeHolder* Holder = nullptr;
  SubSchemeBase* SubScheme = nullptr;
  std::vector<TLink> outEvent;
  std::vector<TLink> getData;
};

}  // namespace rcf
