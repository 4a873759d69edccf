// The session: every piece of process-wide state in one object, each layer's part beside the
// others, and the scope that puts one session in force and restores the previous one.
#pragma once

#include <memory>
#include <vector>

#include "platform/WindowSystem.h"
#include "runtime/Link.h"
#include "ui/WindowElement.h"

namespace rcf {

class MainForm;
class RcFilterScheme;

// The ui layer's part: the application window (from the first main window element until the event
// loop has ended), the main window elements that exist, the tooltip service, and the screen's
// pixels per inch once read (0 before); and the main scheme, which the scheme records while it is
// built and the entry point records again once it stands (the scheme layer reads it; ui only
// keeps the slot, so that each session has its own).
struct UiState {
  std::unique_ptr<platform::ApplicationWindow> appWindow;
  std::vector<MainForm*> forms;
  HintManager hints;
  int screenDpi = 0;
  RcFilterScheme* mainScheme = nullptr;
};

// Puts a ui state in force for its lifetime and then restores the one that was. Scopes nest;
// without any, a process-wide empty state is in force.
class UiScope {
 public:
  explicit UiScope(UiState& state);
  ~UiScope();
  UiScope(const UiScope&) = delete;
  UiScope& operator=(const UiScope&) = delete;

  static UiState& InForce();

 private:
  UiState* previous_;
};

// One scheme's world: its dispatch, its window system and debug box owner, its application
// window, forms, tooltips and screen resolution. The program's main owns the session of the
// scheme on the screen; a hidden calculator owns one of its own.
class Session {
 public:
  Session() = default;
  explicit Session(platform::WindowSystem& windows) { platform.windows = &windows; }
  // An application window still alive goes with its session, while that session is in force.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  DispatchState dispatch;
  platform::PlatformState platform;
  UiState ui;
};

// Puts every part of one session in force for its lifetime, then restores the previous session.
class SessionScope {
 public:
  explicit SessionScope(Session& session)
      : dispatch_(session.dispatch), platform_(session.platform), ui_(session.ui) {}

 private:
  DispatchScope dispatch_;
  platform::PlatformScope platform_;
  UiScope ui_;
};

}  // namespace rcf
