// The web window system itself: the page's events into the program (each guarded so that no
// failure unwinds into the browser), posted work, the clipboard and quitting. Texts become UTF-8
// for the page only at the bridge's calls.
#include "platform/web/WebWindowSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/web/WebInternals.h"

namespace rcf::platform {

WebWindowSystem::WebWindowSystem() = default;

WebWindowSystem::~WebWindowSystem() {
  for (auto& [id, timer] : timers_) timer->systemGone();
  for (auto& [id, node] : nodes_) node->system_ = nullptr;
}

Size WebWindowSystem::screenSize() { return {rcf_js_screen(0), rcf_js_screen(1)}; }

void WebWindowSystem::post(std::function<void()> f) {
  posted_.push_back(std::move(f));
  if (posted_.size() == 1) rcf_js_wake();
}

void WebWindowSystem::processPosted() {
  guarded([this] {
    while (!posted_.empty()) {
      auto f = std::move(posted_.front());
      posted_.erase(posted_.begin());
      f();
    }
  });
}

void WebWindowSystem::choiceReport(int id) {
  const auto found = nodes_.find(id);
  if (found != nodes_.end()) found->second->choiceReport();
}

int WebWindowSystem::DomId(const Control& control) {
  const auto* node = dynamic_cast<const WebNode*>(&control);
  return node != nullptr && node->alive_ ? node->id_ : 0;
}

bool WebWindowSystem::setClipboardText(std::string_view utf8) {
  clipboard_ = std::string(utf8);
  rcf_js_copy(clipboard_.c_str());
  return true;
}

void WebWindowSystem::quit() {
  quit_ = true;
  for (auto& [id, timer] : timers_) timer->setEnabled(false);
  for (auto& [id, node] : nodes_) {
    if (node->window_ == nullptr && node->alive_) node->control().setVisible(false);
  }
}

int WebWindowSystem::add(WebNode* node) {
  const int id = nextId_++;
  nodes_[id] = node;
  return id;
}

void WebWindowSystem::forget(int id) { nodes_.erase(id); }

template <class F>
void WebWindowSystem::guarded(F&& f) {
  if (failed_) return;
  try {
    f();
  } catch (...) {
    failed_ = true;
    for (auto& [id, timer] : timers_) timer->setEnabled(false);
    if (onFailure_) {
      onFailure_(std::current_exception());
    } else {
      MessageBoxRequest box;
      box.icon = MessageIcon::Error;
      try {
        throw;
      } catch (const std::exception& e) {
        box.text = e.what();
      } catch (...) {
        box.text = "unknown exception";
      }
      showMessageBox(box);
    }
  }
}

void WebWindowSystem::event(int id, int kind, std::string_view utf8, int a, int b) {
  if (kind == EventBoxClosed) return boxClosed();
  if (quit_) return;
  guarded([&] {
    const auto found = nodes_.find(id);
    if (found == nodes_.end()) return;
    WebNode* node = found->second;
    switch (kind) {
      case EventInput:
        node->userInput(utf8, a, b);
        break;
      case EventChoice:
        node->userChoice(a);
        break;
      case EventKey:
        node->userKey(a);
        break;
      case EventFocus:
        node->focusGained();
        break;
      case EventBlur:
        node->focusLost();
        break;
      case EventTab:
        node->tab(a == 0);
        break;
      case EventClick:
        node->clicked();
        break;
      case EventPointer:
        node->userPointer(a, b);
        break;
      case EventCommand:
        node->command(a);
        break;
      case EventClose:
        node->userClose();
        break;
      default:
        break;
    }
  });
}

void WebWindowSystem::tick(int timerId) {
  if (quit_) return;
  guarded([&] {
    const auto found = timers_.find(timerId);
    if (found != timers_.end()) found->second->tick();
  });
}

}  // namespace rcf::platform
