// Virtual-clock timers, recorded message boxes, posted events, window activation and the
// idle-ending event loop of the headless layer.
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>

#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

struct HeadlessWindowSystem::TimerSlot {
  std::function<void()> onTick;
  int interval = 1000;
  bool enabled = false;
  std::int64_t due = 0;
};

class HeadlessTimer : public Timer {
 public:
  HeadlessTimer(HeadlessWindowSystem& system, std::function<void()> onTick) : system_(system) {
    slot_.onTick = std::move(onTick);
    system_.timers_.push_back(&slot_);
  }
  ~HeadlessTimer() override {
    auto& list = system_.timers_;
    list.erase(std::remove(list.begin(), list.end(), &slot_), list.end());
  }
  void setInterval(int milliseconds) override {
    slot_.interval = milliseconds;
    if (slot_.enabled) restart();
  }
  void setEnabled(bool enabled) override {
    if (enabled && !slot_.enabled) {
      slot_.enabled = true;
      restart();
    } else if (!enabled) {
      slot_.enabled = false;
    }
  }
  bool enabled() const override { return slot_.enabled; }
  int interval() const override { return slot_.interval; }

 private:
  void restart() { slot_.due = system_.now_ + period(slot_); }
  static int period(const HeadlessWindowSystem::TimerSlot& slot) {
    return std::max(slot.interval, 1);  // a zero period must not stall the clock
  }
  friend class HeadlessWindowSystem;

  HeadlessWindowSystem& system_;
  HeadlessWindowSystem::TimerSlot slot_;
};

HeadlessWindowSystem::HeadlessWindowSystem(Size screen, int dpi) : screen_(screen), dpi_(dpi) {}

HeadlessWindowSystem::~HeadlessWindowSystem() {
  // Handles that outlive the system stay safe to call and to destroy.
  for (HeadlessWindow* window : windows_) {
    window->systemGone();
    for (HeadlessNode* child : window->children_) child->systemGone();
  }
}

void HeadlessWindowSystem::showMessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (whileBoxOpen_) whileBoxOpen_(request);
}

std::unique_ptr<Timer> HeadlessWindowSystem::createTimer(std::function<void()> onTick) {
  return std::make_unique<HeadlessTimer>(*this, std::move(onTick));
}

std::unique_ptr<ApplicationWindow> HeadlessWindowSystem::createApplicationWindow() {
  return std::make_unique<HeadlessApplicationWindow>();
}

std::unique_ptr<Window> HeadlessWindowSystem::createWindow(ApplicationWindow* owner) {
  return std::make_unique<HeadlessWindow>(this, dynamic_cast<HeadlessApplicationWindow*>(owner));
}

namespace {
HeadlessWindow* Parent(Window& parent) { return dynamic_cast<HeadlessWindow*>(&parent); }
}  // namespace

std::unique_ptr<EditControl> HeadlessWindowSystem::createEdit(Window& parent) {
  return std::make_unique<HeadlessEdit>(this, Parent(parent));
}

std::unique_ptr<ComboBoxControl> HeadlessWindowSystem::createComboBox(Window& parent,
                                                                      bool editable) {
  return std::make_unique<HeadlessComboBox>(this, Parent(parent), editable);
}

std::unique_ptr<StaticControl> HeadlessWindowSystem::createStatic(Window& parent) {
  return std::make_unique<HeadlessStatic>(this, Parent(parent));
}

Control* HeadlessWindowSystem::focusedControl() const {
  return active_ != nullptr ? active_->focusedControl() : nullptr;
}

void HeadlessWindowSystem::setActive(HeadlessWindow* window) {
  if (window == active_) return;
  HeadlessWindow* old = active_;
  active_ = window;
  if (old != nullptr) old->activated(false);
  if (window != nullptr && active_ == window) window->activated(true);
}

void HeadlessWindowSystem::forget(HeadlessWindow* window) {
  if (active_ == window) active_ = nullptr;
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

HeadlessWindowSystem::TimerSlot* HeadlessWindowSystem::nextDue(std::int64_t until) {
  TimerSlot* best = nullptr;
  for (TimerSlot* slot : timers_) {
    if (slot->enabled && slot->due <= until && (best == nullptr || slot->due < best->due)) {
      best = slot;
    }
  }
  return best;
}

void HeadlessWindowSystem::post(std::function<void()> event) {
  posted_.push_back(std::move(event));
}

void HeadlessWindowSystem::processEvents() {
  while (!posted_.empty()) {
    auto event = std::move(posted_.front());
    posted_.pop_front();
    event();
  }
}

void HeadlessWindowSystem::advance(std::int64_t milliseconds) {
  const std::int64_t target = now_ + milliseconds;
  processEvents();
  while (TimerSlot* slot = nextDue(target)) {
    now_ = std::max(now_, slot->due);
    slot->due += std::max(slot->interval, 1);
    // The handler may destroy the timer or advance the clock itself (a nested loop): the slot is
    // not touched after this call.
    slot->onTick();
    processEvents();
  }
  now_ = std::max(now_, target);
}

void HeadlessWindowSystem::runEventLoop() {
  quitRequested_ = false;
  while (!quitRequested_) {
    if (!posted_.empty()) {
      auto event = std::move(posted_.front());
      posted_.pop_front();
      event();
      continue;
    }
    TimerSlot* slot = nextDue(INT64_MAX);
    if (slot == nullptr) break;
    advance(slot->due - now_);
  }
}

}  // namespace rcf::platform
