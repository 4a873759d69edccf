// The ui layer's state in force, and the end of a session.
#include "ui/Session.h"

namespace rcf {

namespace {
UiState processState;  // in force outside every scope
UiState* inForce = &processState;
}  // namespace

UiScope::UiScope(UiState& state) : previous_(inForce) { inForce = &state; }

UiScope::~UiScope() { inForce = previous_; }

UiState& UiScope::InForce() { return *inForce; }

Session::~Session() {
  if (ui.appWindow == nullptr) return;
  SessionScope scope(*this);
  ui.appWindow.reset();
}

}  // namespace rcf
