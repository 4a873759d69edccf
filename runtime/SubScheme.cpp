// The sub-scheme holder, its boundary and the base of generated sub-scheme classes.
//
// A number that selects an array entry comes from a scheme class. A wrong one is that class's
// fault: debug builds stop on it; otherwise it is treated as a point that is not linked.
#include "runtime/SubScheme.h"

#include <cassert>

namespace rcf {

namespace {

void FireEntry(const std::vector<TLink>& points, std::uint16_t index, TData& d) {
  assert(index < points.size() && "event point number out of range");
  if (index < points.size()) FireValue(points[index], d);
}

void PullEntry(const std::vector<TLink>& points, std::uint16_t index, TData& d) {
  assert(index < points.size() && "data point number out of range");
  if (index < points.size()) {
    // PullRaw, with the answering point called from here once dispatch is on: a pull from inside
    // a sub-scheme crosses both the boundary and the holder, and each would add two calls.
    const TLink& point = points[index];
    if (point.Linked() && Dispatch().Pull == &PullLink) {
      point.Handler(point.Target, d, point.Index);
    } else {
      PullRaw(d, point);
    }
  } else {
    d.Kind = KindUnlinked;
  }
}

}  // namespace

SubSchemeBase::SubSchemeBase(SubSchemeHolder& /*holder*/, platform::Window* /*parent*/,
                             void* /*owner*/) {}

SubSchemeHolder::SubSchemeHolder(platform::Window* parent) : parent_(parent) {}

SubSchemeHolder::~SubSchemeHolder() {
  if (boundary_ == nullptr) return;
  assert(boundary_->SubScheme != nullptr && "a sub-scheme must record itself in its boundary");
  delete boundary_->SubScheme;  // the boundary goes with it
}

void SubSchemeHolder::SetCreator(SubSchemeCreator creator) {
  creator_ = creator;
  if (!CreateOnUse) EnsureBuilt();
}

void SubSchemeHolder::EnsureBuilt() {
  // A call that reaches the holder while its own sub-scheme is being built finds nothing yet.
  if (boundary_ != nullptr || building_) return;
  assert(creator_ != nullptr && "Creator must be assigned before the holder is used");
  if (creator_ == nullptr) return;

  const bool wasStarted = Dispatch().Started;
  Dispatch().Started = false;
  building_ = true;
  try {
    boundary_ = creator_(*this, parent_, Owner);
  } catch (...) {
    building_ = false;
    Dispatch().Started = wasStarted;
    throw;
  }
  building_ = false;
  if (wasStarted) RunStartupHandlers();
}

void SubSchemeHolder::inEvent(TData& d, std::uint16_t index) {
  if (boundary_ == nullptr) EnsureBuilt();  // once built, every hop passes straight through
  if (boundary_ != nullptr) FireEntry(boundary_->outEvent, index, d);
}

void SubSchemeHolder::varData(TData& d, std::uint16_t index) {
  if (boundary_ == nullptr) EnsureBuilt();
  if (boundary_ != nullptr) {
    PullEntry(boundary_->getData, index, d);
  } else {
    d.Kind = KindUnlinked;
  }
}

void SubSchemeBoundary::inEvent(TData& d, std::uint16_t index) {
  assert(Holder != nullptr && "the sub-scheme must record its holder in the boundary");
  if (Holder != nullptr) FireEntry(Holder->outEvent, index, d);
}

void SubSchemeBoundary::varData(TData& d, std::uint16_t index) {
  assert(Holder != nullptr && "the sub-scheme must record its holder in the boundary");
  if (Holder != nullptr) {
    PullEntry(Holder->getData, index, d);
  } else {
    d.Kind = KindUnlinked;
  }
}

}  // namespace rcf
