// Timers on the browser's own and message boxes as the page's modal dialogs, one in front at a
// time.
#include <string>
#include <utility>

#include "platform/web/WebInternals.h"

namespace rcf::platform {

WebTimer::WebTimer(WebWindowSystem& system, std::function<void()> onTick)
    : system_(&system), onTick_(std::move(onTick)), id_(system.addTimer(this)) {}

WebTimer::~WebTimer() {
  rcf_js_timer(id_, 0, 0);
  if (system_ != nullptr) system_->forgetTimer(id_);
}

void WebTimer::setInterval(int milliseconds) {
  interval_ = milliseconds;
  if (enabled_) rcf_js_timer(id_, interval_, 1);
}

void WebTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  rcf_js_timer(id_, interval_, enabled);
}

void WebTimer::tick() {
  if (enabled_) onTick_();
}

void WebTimer::systemGone() {
  system_ = nullptr;
  setEnabled(false);
}

std::unique_ptr<Timer> WebWindowSystem::createTimer(std::function<void()> onTick) {
  return std::make_unique<WebTimer>(*this, std::move(onTick));
}

int WebWindowSystem::addTimer(WebTimer* timer) {
  const int id = nextId_++;
  timers_[id] = timer;
  return id;
}

void WebWindowSystem::forgetTimer(int id) { timers_.erase(id); }

void WebWindowSystem::showMessageBox(const MessageBoxRequest& request) {
  if (whileBoxOpen_) {
    // The scripted user answers each box as it opens, over any box already open.
    const auto hook = whileBoxOpen_;
    const std::string caption = request.caption.empty() ? "Error" : Page(request.caption);
    rcf_js_box(caption.c_str(), Page(request.text).c_str(), 0);
    hook(request);
    rcf_js_dismiss_box();
    return;
  }
  boxes_.push_back(request);
  if (boxes_.size() == 1) openNextBox();
}

void WebWindowSystem::openNextBox() {
  const MessageBoxRequest& box = boxes_.front();
  // The desktop's caption for a box that names none.
  const std::string caption = box.caption.empty() ? "Error" : Page(box.caption);
  rcf_js_box(caption.c_str(), Page(box.text).c_str(), box.icon == MessageIcon::Error ? 1 : 0);
}

void WebWindowSystem::boxClosed() {
  if (!boxes_.empty()) boxes_.erase(boxes_.begin());
  if (!boxes_.empty()) openNextBox();
}

}  // namespace rcf::platform
