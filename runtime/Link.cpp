// The firing loop, pulls with fallback and consumption, and the start-up handler list.
#include "runtime/Link.h"

#include "runtime/NumberText.h"

namespace rcf {

namespace {
// The fallback rule's consumption (Link.h): the incoming value has been used up.
void Consume(TData& d) {
  if (d.Next != nullptr) {
    TData rest = *d.Next;
    d = std::move(rest);
  } else {
    d.Kind = KindNull;
  }
}

// The fallback rule's linked pull (Link.h): pull a linked point into p; false when nothing
// answered for it.
bool PullLinked(const TLink& point, TData& p) {
  if (!point.Linked()) return false;
  Dispatch().Pull(point, p);
  return p.Kind != KindUnlinked;
}

// What is in force outside every scope: code that runs before any session (static set-up, tests
// of single elements) still finds a state, an inert one.
DispatchState processDispatch;
}  // namespace

DispatchState* DispatchScope::inForce_ = &processDispatch;

void ResetDispatch() { Dispatch() = DispatchState{}; }

void EnableDispatch() {
  Dispatch().Fire = &FireEvent;
  Dispatch().Pull = &PullLink;
}

void FireEvent(const TLink& link, TData& d) {
  const TLink* current = &link;
  TLink hop;
  while (current != nullptr && current->Linked()) {
    // Copy the link first: the handler may rewrite d, and with it d.Continuation.
    hop = *current;
    hop.Handler(hop.Target, d, hop.Index);
    if ((d.Kind & ContinueFlag) == 0) return;
    d.Kind = static_cast<std::uint8_t>(d.Kind - ContinueFlag);
    current = d.Continuation;
  }
}

void PullLink(const TLink& link, TData& d) {
  if (link.Linked()) link.Handler(link.Target, d, link.Index);
}

void FireInt(const TLink& link, std::int32_t v) {
  TData d;
  MakeInt(d, v);
  Dispatch().Fire(link, d);
}

void FireText(const TLink& link, std::string s) {
  TData d;
  d.Kind = KindStr;
  d.StrValue = std::move(s);
  Dispatch().Fire(link, d);
}

void FireNull(const TLink& link) {
  TData d;
  Dispatch().Fire(link, d);
}

std::string PullText(TData& d, const TLink& point, std::string_view fallback) {
  TData p;
  if (PullLinked(point, p)) {
    if (p.Kind == KindStr) return std::move(p.StrValue);     // the answer is a copy already
    if (p.Kind == KindReal) return RealToText(p.RealValue);  // the usual answer: one call less
    return AsText(p);
  }
  if (!fallback.empty()) return std::string(fallback);
  if (IsNull(d)) return std::string(fallback);
  std::string text = AsText(d);
  Consume(d);
  return text;
}

double PullReal(TData& d, const TLink& point, double fallback) {
  // Operands with a default are mostly not linked: those need no record.
  if (point.Linked()) {
    TData p;
    Dispatch().Pull(point, p);
    if (p.Kind == KindReal) return p.RealValue;  // the usual answer, read without a call
    if (p.Kind != KindUnlinked) return AsReal(p);
  }
  if (fallback != 0) return fallback;
  if (IsNull(d)) return fallback;
  const double x = AsReal(d);
  Consume(d);
  return x;
}

const TData* PullOperand(const TLink& point, const TData* fallback, TData& pulled) {
  if (point.Linked()) {
    Dispatch().Pull(point, pulled);
    if (pulled.Kind != KindUnlinked) {
      pulled.Next = nullptr;
      return &pulled;
    }
  }
  if (fallback != nullptr && !IsNull(*fallback)) return fallback;
  return nullptr;
}

void TakeIncoming(TData& d, TData& result) {
  CopyRecord(result, d);
  result.Next = nullptr;
  if (IsNull(d)) {
    d.Next = nullptr;
  } else {
    Consume(d);
  }
}

void PullValue(TData& d, const TLink& point, const TData* fallback, TData& result) {
  if (&result == &d || &result == fallback) {
    // result is also an input: the operand is found in a record of its own first. Taken in
    // place, an incoming value would be consumed after it was copied and leave null behind.
    TData operand;
    PullValue(d, point, fallback, operand);
    result = std::move(operand);
    return;
  }
  if (point.Linked()) MakeFresh(result);  // the answering point gets a fresh record
  const TData* operand = PullOperand(point, fallback, result);
  if (operand == nullptr) {
    TakeIncoming(d, result);
  } else if (operand != &result) {
    result = *operand;
  }
}

void PullRaw(TData& d, const TLink& point) {
  if (point.Linked()) {
    Dispatch().Pull(point, d);
  } else {
    d.Kind = KindUnlinked;
  }
}

std::int32_t PullInt(const TLink& point) {
  TData p;
  Dispatch().Pull(point, p);
  return AsInt(p);
}

ArraySource* PullArray(const TLink& point) {
  if (!point.Linked()) return nullptr;
  TData p;
  Dispatch().Pull(point, p);
  return p.Kind == KindArray ? static_cast<ArraySource*>(p.Source) : nullptr;
}

MatrixSource* PullMatrix(const TLink& point) {
  if (!point.Linked()) return nullptr;
  TData p;
  Dispatch().Pull(point, p);
  return p.Kind == KindMatrix ? static_cast<MatrixSource*>(p.Source) : nullptr;
}

void AddStartupHandler(StartupProcedure procedure, void* argument) {
  Dispatch().StartupHandlers.emplace_back(procedure, argument);
}

void RunStartupHandlers() {
  // The length is read again before every call: handlers may append further handlers.
  for (std::size_t i = 0; i < Dispatch().StartupHandlers.size(); ++i) {
    const auto [procedure, argument] = Dispatch().StartupHandlers[i];
    procedure(argument);
  }
  Dispatch().StartupHandlers.clear();
  Dispatch().Started = true;
}

}  // namespace rcf
