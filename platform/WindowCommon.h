// What every backend's top-level window keeps alike: the status texts as last set and the
// program's handlers of the window's reports. The interface in WindowSystem.h holds no state;
// a backend's window derives from this instead of from Window directly.
#pragma once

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

 protected:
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
  // A window on its way out reports nothing more.
  void dropHandlers() {
    onClose_ = nullptr;
    onShown_ = nullptr;
    onActivation_ = nullptr;
    onMoved_ = nullptr;
  }

 private:
  std::string statusText_;
  std::vector<StatusPanel> panels_;
  std::function<bool()> onClose_;
  std::function<void()> onShown_;
  std::function<void(bool)> onActivation_;
  std::function<void()> onMoved_;
};

}  // namespace rcf::platform
