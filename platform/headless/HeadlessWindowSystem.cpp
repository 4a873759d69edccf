// Virtual-clock timers, recorded message boxes, posted events, window activation and the
// idle-ending event loop of the headless layer.
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>

#include "platform/headless/HeadlessControls.h"

namespace rcf::platform {

// Shared by the timer handle and the system: a tick in progress keeps its slot (and the handler
// it runs) alive when the handler destroys its own timer, and a handle that outlives the system
// finds system null.
struct HeadlessWindowSystem::TimerSlot {
  HeadlessWindowSystem* system = nullptr;
  std::function<void()> onTick;
  int interval = 1000;
  bool enabled = false;
  std::int64_t due = 0;
};

class HeadlessTimer : public Timer {
 public:
  HeadlessTimer(HeadlessWindowSystem& system, std::function<void()> onTick)
      : slot_(std::make_shared<HeadlessWindowSystem::TimerSlot>()) {
    slot_->system = &system;
    slot_->onTick = std::move(onTick);
    system.timers_.push_back(slot_);
  }
  ~HeadlessTimer() override {
    slot_->enabled = false;
    if (slot_->system == nullptr) return;
    auto& list = slot_->system->timers_;
    list.erase(std::remove(list.begin(), list.end(), slot_), list.end());
  }
  void setInterval(int milliseconds) override {
    slot_->interval = milliseconds;
    if (slot_->enabled) restart();
  }
  void setEnabled(bool enabled) override {
    if (enabled && !slot_->enabled) {
      slot_->enabled = true;
      restart();
    } else if (!enabled) {
      slot_->enabled = false;
    }
  }
  bool enabled() const override { return slot_->enabled; }
  int interval() const override { return slot_->interval; }

 private:
  void restart() {
    // A zero period must not stall the clock.
    if (slot_->system != nullptr) slot_->due = slot_->system->now_ + std::max(slot_->interval, 1);
  }

  std::shared_ptr<HeadlessWindowSystem::TimerSlot> slot_;
};

HeadlessWindowSystem::HeadlessWindowSystem(Size screen, int dpi) : screen_(screen), dpi_(dpi) {}

HeadlessWindowSystem::~HeadlessWindowSystem() {
  // Handles that outlive the system stay safe to call and to destroy.
  for (const auto& slot : timers_) {
    slot->system = nullptr;
    slot->enabled = false;
  }
  for (HeadlessWindow* window : windows_) {
    window->systemGone();
    for (HeadlessNode* child : window->children_) child->systemGone();
  }
}

void HeadlessWindowSystem::showMessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  // The box is the active window while it is open; dismissed, it gives the activation back.
  HeadlessWindow* const was = active_;
  const std::weak_ptr<bool> wasAlive = was != nullptr ? was->lifeline_ : nullptr;
  setActive(nullptr);
  if (whileBoxOpen_) whileBoxOpen_(request);
  if (active_ == nullptr && !wasAlive.expired() && *wasAlive.lock()) was->activate();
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

std::unique_ptr<CanvasControl> HeadlessWindowSystem::createCanvas(Window& parent) {
  return std::make_unique<HeadlessCanvas>(this, Parent(parent));
}

std::unique_ptr<ButtonControl> HeadlessWindowSystem::createButton(Window& parent) {
  return std::make_unique<HeadlessButton>(this, Parent(parent));
}

std::unique_ptr<TableControl> HeadlessWindowSystem::createTable(Window& parent) {
  return std::make_unique<HeadlessTable>(this, Parent(parent));
}

std::string HeadlessWindowSystem::askSavePath(const SaveFileRequest& request) {
  saveDialogs_.push_back(request);
  // Modal like a message box: the owner is inactive while the dialog is open.
  HeadlessWindow* const was = active_;
  const std::weak_ptr<bool> wasAlive = was != nullptr ? was->lifeline_ : nullptr;
  setActive(nullptr);
  std::string path = saveAnswer_ ? saveAnswer_(request) : std::string();
  if (active_ == nullptr && !wasAlive.expired() && *wasAlive.lock()) was->activate();
  const std::size_t name = path.find_last_of('/') + 1;  // npos + 1 is 0
  if (!path.empty() && path.find('.', name) == std::string::npos && !request.types.empty()) {
    path += "." + request.types.front().second;
  }
  return path;
}

HeadlessWindow* HeadlessWindowSystem::menuWindow() const {
  for (HeadlessWindow* w : windows_) {
    if (w->menuOpen()) return w;
  }
  return nullptr;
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

std::shared_ptr<HeadlessWindowSystem::TimerSlot> HeadlessWindowSystem::nextDue(std::int64_t until) {
  std::shared_ptr<TimerSlot> best;
  for (const auto& slot : timers_) {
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
  while (const std::shared_ptr<TimerSlot> slot = nextDue(target)) {
    now_ = std::max(now_, slot->due);
    slot->due += std::max(slot->interval, 1);
    // The handler may destroy its timer (the slot stays alive in `slot` until the call ends) or
    // advance the clock itself (a nested loop).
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
    const std::shared_ptr<TimerSlot> slot = nextDue(INT64_MAX);
    if (slot == nullptr) break;
    advance(slot->due - now_);
  }
}

}  // namespace rcf::platform
