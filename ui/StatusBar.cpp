// The status line: its text, alignment, grip and panels on the main window's status bar.
#include "ui/StatusBar.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "runtime/NumberText.h"
#include "ui/MainForm.h"

namespace rcf {

StatusBar::StatusBar(platform::Window* mainWindow)
    : window_(mainWindow), ofForm_(MainForm::Of(mainWindow) != nullptr) {}

void StatusBar::Build(std::string_view parts) {
  if (window_ == nullptr || (ofForm_ && MainForm::Of(window_) == nullptr)) return;
  if (!window_->exists()) return;
  window_->setStatusSizeGrip(SizeGrip == 1);
  const std::string prefix = std::string("\t\t").substr(0, std::clamp(Justify, 0, 2));
  window_->setStatusText(prefix + Text);
  std::vector<platform::StatusPanel> panels;
  // Widths are the user's numbers: their sum is kept in 64 bits and held within int's range.
  std::int64_t right = 0;
  std::size_t start = 0;
  while (start < parts.size()) {
    std::size_t end = parts.find('\n', start);
    if (end == std::string_view::npos) end = parts.size();
    std::string_view line = parts.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) {
      right = std::clamp<std::int64_t>(right + TextToInt(line.substr(eq + 1)), INT_MIN, INT_MAX);
    }
    panels.push_back({prefix + std::string(line.substr(0, eq)), static_cast<int>(right)});
  }
  if (!panels.empty()) {
    // The panel after the last definition runs to the end of the bar with the whole text.
    panels.push_back({prefix + Text, -1});
    window_->setStatusPanels(panels);
  }
  window_->setStatusVisible(Visible != 0);
}

}  // namespace rcf
