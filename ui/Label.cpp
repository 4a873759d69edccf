// Static text labels with their auto-size and alignment rules, and the status line.
#include "ui/Label.h"

#include <algorithm>
#include <vector>

#include "runtime/NumberText.h"
#include "ui/MainForm.h"

namespace rcf {

Label::Label(platform::Window* parent) : WindowElement(parent) {
  if (parent == nullptr) return;
  Attach(platform::Current().createStatic(*parent));
  label().setOnClick([this] { FireNull(outClick); });
}

void Label::Fit() {
  if (!HasControl() || autoSize_ != 1) return;
  std::string text = label().text();
  platform::Size extent{0, 0};  // an empty label shrinks to one pixel, italic or not
  if (!text.empty()) {
    if ((Font.Style & 2) != 0) text += ' ';  // an italic text leans out of its measured box
    extent = label().measureText(text);
  }
  Width = extent.width + 1;
  Height = extent.height + 1;
  Control->setGeometry({Left, Top, Width, Height});
}

void Label::SetAutoSize(std::uint8_t on) {
  autoSize_ = on;
  Fit();
}

void Label::SetAlignment(std::uint8_t alignment) {
  alignment_ = alignment;
  if (!HasControl()) return;
  label().setAlignment(alignment == 1   ? platform::TextAlign::Right
                       : alignment == 2 ? platform::TextAlign::Center
                                        : platform::TextAlign::Left);
  label().setWordWrap(true);
}

void Label::ShowText(std::string_view text) {
  if (!HasControl()) return;
  label().setText(text);
  Fit();
}

void Label::Init() {
  WindowElement::Init();
  ShowText(Caption);
}

std::string Label::Text() const { return HasControl() ? label().text() : std::string(); }

void Label::inText(TData& d, std::uint16_t) { ShowText(PullText(d, getText, "")); }

StatusBar::StatusBar(platform::Window* mainWindow)
    : window_(mainWindow), ofForm_(MainForm::Of(mainWindow) != nullptr) {}

void StatusBar::Build(std::string_view Parts) {
  if (window_ == nullptr || (ofForm_ && MainForm::Of(window_) == nullptr)) return;
  if (!window_->exists()) return;
  window_->setStatusSizeGrip(SizeGrip == 1);
  const std::string prefix = std::string("\t\t").substr(0, std::clamp(Justify, 0, 2));
  window_->setStatusText(prefix + Text);
  std::vector<platform::StatusPanel> panels;
  int right = 0;
  std::size_t start = 0;
  while (start < Parts.size()) {
    std::size_t end = Parts.find('\n', start);
    if (end == std::string_view::npos) end = Parts.size();
    std::string_view line = Parts.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) right += TextToInt(line.substr(eq + 1));
    panels.push_back({prefix + std::string(line.substr(0, eq)), right});
  }
  if (!panels.empty()) {
    // The panel after the last definition runs to the end of the bar with the whole text.
    panels.push_back({prefix + Text, -1});
    window_->setStatusPanels(panels);
  }
  window_->setStatusVisible(Visible != 0);
}

}  // namespace rcf
