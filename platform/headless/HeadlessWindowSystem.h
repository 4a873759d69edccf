// The in-memory window system: deterministic and scriptable. Time is a virtual clock that moves
// only when a test (or the headless event loop) advances it; message boxes are recorded; windows
// and controls live in memory and are driven by HeadlessUserInput or their own scripting calls.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"

namespace rcf::platform {

class HeadlessWindow;
class HeadlessNode;

class HeadlessWindowSystem : public WindowSystem {
 public:
  explicit HeadlessWindowSystem(Size screen = {1024, 768}, int dpi = 96);
  ~HeadlessWindowSystem() override;

  Size screenSize() override { return screen_; }
  int logicalDpiY() override { return dpi_; }
  void setScreenSize(Size screen) { screen_ = screen; }
  void setLogicalDpiY(int dpi) { dpi_ = dpi; }

  // Records the box, runs the while-open hook (if any), then returns as if OK were pressed. The
  // active window is inactive while the box is open.
  void showMessageBox(const MessageBoxRequest& request) override;
  const std::vector<MessageBoxRequest>& messageBoxes() const { return boxes_; }
  void clearMessageBoxes() { boxes_.clear(); }
  // Runs while a box is open, as the user would leave it open; it may advance the clock, which
  // is how a nested event loop delivers ticks in the middle of a chain.
  void setWhileMessageBoxOpen(std::function<void(const MessageBoxRequest&)> hook) {
    whileBoxOpen_ = std::move(hook);
  }

  std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;

  std::unique_ptr<ApplicationWindow> createApplicationWindow() override;
  std::unique_ptr<Window> createWindow(ApplicationWindow* owner) override;
  std::unique_ptr<EditControl> createEdit(Window& parent) override;
  std::unique_ptr<ComboBoxControl> createComboBox(Window& parent, bool editable) override;
  std::unique_ptr<StaticControl> createStatic(Window& parent) override;
  std::unique_ptr<CanvasControl> createCanvas(Window& parent) override;
  std::unique_ptr<ButtonControl> createButton(Window& parent) override;
  std::unique_ptr<TableControl> createTable(Window& parent) override;

  // Records the request and answers what the hook answers (as typed: a name without an
  // extension gets the first type's), or empty, as a cancel, without a hook.
  std::string askSavePath(const SaveFileRequest& request) override;
  void setWhileSaveDialogOpen(std::function<std::string(const SaveFileRequest&)> answer) {
    saveAnswer_ = std::move(answer);
  }
  const std::vector<SaveFileRequest>& saveDialogs() const { return saveDialogs_; }

  bool setClipboardText(std::string_view utf8) override {
    clipboard_ = std::string(utf8);
    return true;
  }
  std::string clipboardText() override { return clipboard_; }
  // The window whose context menu is open; null when none.
  HeadlessWindow* menuWindow() const;

  // The active window and the control with the keyboard focus (null when none).
  HeadlessWindow* activeWindow() const { return active_; }
  Control* focusedControl() const;

  // Virtual clock in milliseconds.
  std::int64_t now() const { return now_; }
  // Moves the clock forward, delivering every tick that falls due on the way, in time order;
  // posted events run first and after every tick.
  void advance(std::int64_t milliseconds);

  // Events for the loop (a list's report of the user's choice), run in order by processEvents,
  // advance and runEventLoop.
  void post(std::function<void()> event);
  void processEvents();

  // Runs posted events and advances to each next due tick until quit() or until nothing is left
  // to do (a real loop would wait for input forever; here nothing else can come).
  void runEventLoop() override;
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class HeadlessTimer;
  friend class HeadlessWindow;
  friend class HeadlessNode;
  struct TimerSlot;
  std::shared_ptr<TimerSlot> nextDue(std::int64_t until);
  void setActive(HeadlessWindow* window);
  void forget(HeadlessWindow* window);

  Size screen_;
  int dpi_;
  std::int64_t now_ = 0;
  bool quitRequested_ = false;
  std::vector<MessageBoxRequest> boxes_;
  std::function<void(const MessageBoxRequest&)> whileBoxOpen_;
  std::function<std::string(const SaveFileRequest&)> saveAnswer_;
  std::vector<SaveFileRequest> saveDialogs_;
  std::vector<std::shared_ptr<TimerSlot>> timers_;
  std::deque<std::function<void()>> posted_;
  std::vector<HeadlessWindow*> windows_;
  HeadlessWindow* active_ = nullptr;
  std::string clipboard_;
};

}  // namespace rcf::platform
