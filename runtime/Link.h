// Links and dispatch: the link record, the firing loop with continuation, pulls with their
// fallback rule, the firing helpers and the start-up handler list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Data.h"

namespace rcf {

// A method or variable point: (element, record, index).
using PointHandler = void (*)(void* target, TData& d, std::uint16_t index);

struct TLink {
  PointHandler Handler = nullptr;  // null: the point is not linked
  void* Target = nullptr;
  std::uint16_t Index = 0;

  bool Linked() const { return Handler != nullptr; }
};

inline TLink MakeLink(std::uint16_t index, PointHandler handler, void* target) {
  return TLink{handler, target, index};
}

namespace link_detail {
template <class>
struct PointOwner;
template <class C>
struct PointOwner<void (C::*)(TData&, std::uint16_t)> {
  using type = C;
};
template <auto Point>
void Call(void* target, TData& d, std::uint16_t index) {
  using C = typename PointOwner<decltype(Point)>::type;
  (static_cast<C*>(target)->*Point)(d, index);
}
}  // namespace link_detail

// MakeLink<&Hub::inEvent>(2, hub): a link to a member point, one indirect call per hop.
template <auto Point>
TLink MakeLink(std::uint16_t index,
               typename link_detail::PointOwner<decltype(Point)>::type* target) {
  return TLink{&link_detail::Call<Point>, target, index};
}

using StartupProcedure = void (*)(void* argument);

namespace link_detail {
// What firing and pulling do before EnableDispatch: nothing at all.
inline void Inert(const TLink&, TData&) {}
}  // namespace link_detail

// The dispatch part of a session: the firing and pulling routines (inert until EnableDispatch),
// the start-up handler list and Started. A default-made one is inert, has no handlers and has not
// started.
struct DispatchState {
  void (*Fire)(const TLink& link, TData& d) = &link_detail::Inert;
  void (*Pull)(const TLink& link, TData& d) = &link_detail::Inert;
  std::vector<std::pair<StartupProcedure, void*>> StartupHandlers;
  bool Started = false;
};

// Puts a dispatch state in force for its lifetime and then restores the one that was. Scopes
// nest; without any, a process-wide inert state is in force.
class DispatchScope {
 public:
  explicit DispatchScope(DispatchState& state) : previous_(inForce_) { inForce_ = &state; }
  ~DispatchScope() { inForce_ = previous_; }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

  // Inline: every hop along a link reads it, one pointer load.
  static DispatchState& InForce() { return *inForce_; }

 private:
  static DispatchState* inForce_;
  DispatchState* previous_;
};

inline DispatchState& Dispatch() { return DispatchScope::InForce(); }

// The state in force back to a default-made one: inert dispatch, no handlers, not started.
void ResetDispatch();
void EnableDispatch();

void FireEvent(const TLink& link, TData& d);
void PullLink(const TLink& link, TData& d);

inline void FireValue(const TLink& link, TData& d) { Dispatch().Fire(link, d); }
// Inline: a hub makes one per output. Copied field by field: a number's empty text is not
// copied through the string library.
inline void FireCopy(const TLink& link, const TData& d) {
  TData copy;
  CopyRecord(copy, d);
  Dispatch().Fire(link, copy);
}
void FireInt(const TLink& link, std::int32_t v);
// Inline: every result and every accepted keystroke leaves by it.
inline void FireReal(const TLink& link, double x) {
  TData d;
  MakeReal(d, x);
  Dispatch().Fire(link, d);
}
void FireText(const TLink& link, std::string s);
void FireNull(const TLink& link);

// Operand reads, by one fallback rule:
//   linked pull  - a linked point that answers with anything but KindUnlinked gives the operand;
//   default      - else a set default (a non-empty text, a real other than 0, a non-null record);
//   incoming     - else the incoming value d (null gives the default's empty value);
//   consumption  - an incoming value that was used is consumed: d moves on to the next value of
//                  its chain, or becomes null.
std::string PullText(TData& d, const TLink& point, std::string_view fallback);
double PullReal(TData& d, const TLink& point, double fallback);
void PullValue(TData& d, const TLink& point, const TData* fallback, TData& result);
// PullValue in two halves, for a caller that must know whether the incoming value is used before
// it is. PullOperand: the linked pull's answer in pulled (which must be a fresh record), or the
// default itself, uncopied; null when neither gave the operand, and d is not touched. Then
// TakeIncoming gives d to result and consumes it.
const TData* PullOperand(const TLink& point, const TData* fallback, TData& pulled);
void TakeIncoming(TData& d, TData& result);
// Pulls into d itself; an unlinked point marks d KindUnlinked.
void PullRaw(TData& d, const TLink& point);
std::int32_t PullInt(const TLink& point);
ArraySource* PullArray(const TLink& point);
MatrixSource* PullMatrix(const TLink& point);

void AddStartupHandler(StartupProcedure procedure, void* argument);
void RunStartupHandlers();

}  // namespace rcf
