// The window layer: what the elements need of a window system, as abstract classes, plus the
// process-wide current implementation. Texts cross this interface as Windows-1251 bytes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rcf::platform {

class Window;  // a top-level window; defined with the controls

struct Size {
  int width = 0;
  int height = 0;
};

enum class MessageIcon { None, Error, Information };

struct MessageBoxRequest {
  const Window* owner = nullptr;  // null: no owner
  std::string caption;            // Windows-1251; empty: the platform's default title
  std::string text;               // Windows-1251
  MessageIcon icon = MessageIcon::None;
};

// A periodic timer. Ticks reach the handler on the user-interface thread, from the event loop
// (a modal message box runs one too), the first one period after the start at the earliest.
class Timer {
 public:
  virtual ~Timer() = default;
  // Sets the period; a running timer restarts with it, a stopped one stays stopped.
  virtual void setInterval(int milliseconds) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual int interval() const = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Screen metrics: the primary screen's full size and its logical pixels per inch (vertical).
  virtual Size screenSize() = 0;
  virtual int logicalDpiY() = 0;

  // A modal box with an OK button; returns when the user dismisses it. While it is open the
  // event loop keeps running (timer ticks arrive).
  virtual void showMessageBox(const MessageBoxRequest& request) = 0;

  // A new timer, stopped, period 1000 ms. The handler must outlive the timer.
  virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;

  // Runs the event loop until quit() is called.
  virtual void runEventLoop() = 0;
  virtual void quit() = 0;
};

// The process-wide window system. Set once by the program (or a test) before anything asks.
WindowSystem& Current();
void SetCurrent(WindowSystem* system);
bool HasCurrent();

}  // namespace rcf::platform
