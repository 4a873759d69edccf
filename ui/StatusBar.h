// StatusBar: the main window's status line, with optional panels. It has no points: Build shows
// its text once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/WindowSystem.h"

namespace rcf {

// Owns no window: it puts its text into the main window's own status bar, while that exists.
class StatusBar {
 public:
  explicit StatusBar(platform::Window* mainWindow);

  std::string Text;
  std::uint8_t SizeGrip = 0;
  std::int32_t Justify = 0;  // 0 left, 1 centred, 2 right
  std::uint8_t Visible = 1;

  // parts: one panel per line, "caption=width"; empty for a single line across the whole bar.
  // A panel's right edge is the sum of the widths so far, kept within the range of int.
  void Build(std::string_view parts);

 private:
  platform::Window* window_;
  bool ofForm_;  // the window is a main window element's
};

}  // namespace rcf
