// What every backend's top-level window keeps alike: the status texts as last set, the size-limit
// query and the program's handlers of the window's reports; and the application window's list of
// the windows it owns. The interface in WindowSystem.h holds no state; a backend derives from
// these instead of from Window and ApplicationWindow directly.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/WindowSystem.h"

namespace rcf::platform {

class WindowCommon : public Window {
 public:
  std::string statusText() const override { return statusText_; }
  std::vector<StatusPanel> statusPanels() const override { return panels_; }
  void setOnCloseRequest(std::function<bool()> handler) override { onClose_ = std::move(handler); }
  void setOnShown(std::function<void()> handler) override { onShown_ = std::move(handler); }
  void setOnActivation(std::function<void(bool active)> handler) override {
    onActivation_ = std::move(handler);
  }
  void setOnMoved(std::function<void()> handler) override { onMoved_ = std::move(handler); }
  void setOnResized(std::function<void()> handler) override { onResized_ = std::move(handler); }
  void setSizeLimitQuery(std::function<void(SizeLimits&)> query) override {
    sizeQuery_ = std::move(query);
  }

 protected:
  // The limits the program asks for now; all zero (the system's own) without a query.
  SizeLimits sizeLimits() const {
    SizeLimits limits;
    if (sizeQuery_) sizeQuery_(limits);
    return limits;
  }
  bool hasSizeLimits() const { return static_cast<bool>(sizeQuery_); }
  // An outer rectangle with its size brought within the limits; the position stays.
  Rect withinSizeLimits(Rect rect) const {
    if (!sizeQuery_) return rect;
    const SizeLimits limits = sizeLimits();
    if (limits.min.width > 0) rect.width = std::max(rect.width, limits.min.width);
    if (limits.min.height > 0) rect.height = std::max(rect.height, limits.min.height);
    if (limits.max.width > 0) rect.width = std::min(rect.width, limits.max.width);
    if (limits.max.height > 0) rect.height = std::min(rect.height, limits.max.height);
    return rect;
  }

  // The texts the backend's setStatusText and setStatusPanels are to show.
  void keepStatusText(std::string_view text) { statusText_ = std::string(text); }
  void keepStatusPanels(const std::vector<StatusPanel>& panels) { panels_ = panels; }
  const std::string& keptStatusText() const { return statusText_; }
  const std::vector<StatusPanel>& keptStatusPanels() const { return panels_; }

  // The reports. A handler may destroy the window: nothing of it is touched after the call.
  bool closeAllowed() const { return !onClose_ || onClose_(); }
  void reportShown() const {
    if (onShown_) onShown_();
  }
  void reportActivation(bool active) const {
    if (onActivation_) onActivation_(active);
  }
  void reportMoved() const {
    if (onMoved_) onMoved_();
  }
  void reportResized() const {
    if (onResized_) onResized_();
  }
  // A window on its way out reports nothing more.
  void dropHandlers() {
    onClose_ = nullptr;
    onShown_ = nullptr;
    onActivation_ = nullptr;
    onMoved_ = nullptr;
    onResized_ = nullptr;
  }

 private:
  std::string statusText_;
  std::vector<StatusPanel> panels_;
  std::function<bool()> onClose_;
  std::function<void()> onShown_;
  std::function<void(bool)> onActivation_;
  std::function<void()> onMoved_;
  std::function<void()> onResized_;
  std::function<void(SizeLimits&)> sizeQuery_;
};

// The application window: title, icon and visibility as set, and the windows made with it as
// their owner. OwnedWindow is the backend's window, which registers itself with add() and leaves
// with remove(), and has ownerGone(): the owner is going and takes the window with it.
template <class OwnedWindow>
class ApplicationWindowCommon : public ApplicationWindow {
 public:
  ApplicationWindowCommon() = default;
  ApplicationWindowCommon(const ApplicationWindowCommon&) = delete;
  ApplicationWindowCommon& operator=(const ApplicationWindowCommon&) = delete;
  // Destroying the application window destroys every window it owns, the newest first.
  ~ApplicationWindowCommon() override {
    while (!windows_.empty()) {
      OwnedWindow* window = windows_.back();
      windows_.pop_back();
      window->ownerGone();
      window->destroy();
    }
  }

  void setTitle(std::string_view text) override { title_ = std::string(text); }
  void setIcon(std::string_view resource) override { icon_ = std::string(resource); }
  // Never shown itself: the flag is only kept.
  void setVisible(bool visible) override { visible_ = visible; }
  bool visible() const override { return visible_; }
  const std::string& title() const { return title_; }
  const std::string& icon() const { return icon_; }

  void add(OwnedWindow* window) { windows_.push_back(window); }
  void remove(OwnedWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  }

 private:
  std::vector<OwnedWindow*> windows_;
  std::string title_;
  std::string icon_;
  bool visible_ = false;
};

}  // namespace rcf::platform
