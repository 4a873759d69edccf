// MainForm, the program's single top-level window, with the application window (the taskbar
// entry) it creates, its start, placement, focus, Tab navigation and close path; SizeLimiter,
// which fixes the window's size; and the running of the event loop.
//
// MainForm points (none of them is linked by this program):
//   outStart      (event) - fired with a null value by the start handler, before the first show.
//   outShow       (event) - fired each time the window has been shown.
//   outActivate, outDeactivate (event) - the window became active / inactive.
//   outMove       (event) - the window moved.
//   outClose      (event) - the user's close goes ahead.
//   getCanClose   (data)  - pulled on the user's close; a non-zero answer keeps the window open.
//   inSetFocus    (method, from WindowElement) - brings the window to the front.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WindowSystem.h"
#include "runtime/Link.h"
#include "ui/WindowElement.h"

namespace rcf {

class MainForm;
using PlacementProcedure = void (*)(MainForm& form, int flag);

// flag 0: places the window in the middle of the primary screen; flag 1 (closing): nothing.
void CenterOnScreen(MainForm& form, int flag);

class MainForm : public WindowElement {
 public:
  // Creates the application window if there is none yet, and the window itself, hidden.
  MainForm();
  ~MainForm() override;

  std::string Caption;           // title of the window and of the application window
  std::uint8_t BorderStyle = 0;  // 1: caption, minimise, no maximise, fixed frame; else sizable
  std::uint8_t WindowState = 0;  // at the first show: 0 normal, 1 minimised, 2 maximised
  std::string Icon;              // resource name of the icon, as "ICON0"
  std::uint8_t AlphaBlend = 255;
  PlacementProcedure PlacementHandler = nullptr;
  bool OwnsAppWindow = false;
  bool ShownOnce = false;
  // Gets the focus whenever the window is activated: the first tab stop, the target of the last
  // inSetFocus, or the control that had the focus when the window was last deactivated.
  platform::Control* LastFocused = nullptr;

  TLink outStart;
  TLink outShow;
  TLink outActivate;
  TLink outDeactivate;
  TLink outMove;
  TLink outClose;
  TLink getCanClose;

  platform::Window& window() const { return static_cast<platform::Window&>(*Control); }

  // Hidden until Start: title, icon and frame, then the common steps, then the placement.
  void Init() override;
  // Shows the application window, switches dispatch on and runs the start-up handlers; this
  // element's handler shows the window.
  void Start();
  // From now on Tab and Shift+Tab move the focus between the window's controls.
  void TabNavigation();
  // Nothing to attach: this window follows no other.
  void SetupManager() {}

  // The main window element whose control is `window`, if any.
  static MainForm* Of(const platform::Window* window);

 private:
  static void StartHandler(void* form);
  void Shown();
  bool CloseRequested();
  void Activated(bool active);
};

// The session's application window, from its first MainForm until the event loop has ended.
platform::ApplicationWindow* AppWindow();

// Runs the event loop until the main window closes, then destroys the application window and
// with it every window and control (their elements find ControlGone set).
void RunMessageLoop();

// Answers the window's size-limit question for as long as it and the window exist.
class SizeLimiter {
 public:
  explicit SizeLimiter(platform::Window* window);
  ~SizeLimiter();
  SizeLimiter(const SizeLimiter&) = delete;
  SizeLimiter& operator=(const SizeLimiter&) = delete;

  std::uint8_t Active = 1;
  std::int32_t MinWidth = 0;  // 0: leave the system's value, for all four
  std::int32_t MinHeight = 0;
  std::int32_t MaxWidth = 0;
  std::int32_t MaxHeight = 0;
  std::int32_t MaxLeft = 0;  // position of the maximised window
  std::int32_t MaxTop = 0;
  std::uint8_t MaxAtWindow = 0;  // 1: maximise where the window is

 private:
  void Answer(platform::SizeLimits& limits) const;
  platform::Window* window_;
  bool ofForm_;  // the window is a main window element's
};

}  // namespace rcf
