// The font record of the windowed elements and the rule that turns its size in points into a
// character height for the screen.
#pragma once

#include <cstdint>
#include <string>

namespace rcf {

struct TFontRec {
  std::string Name;  // face name, Windows-1251
  std::uint8_t Size = 0;
  std::uint8_t Style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  std::uint32_t Color = 0;
  std::uint8_t CharSet = 0;
};

void MakeFont(TFontRec& rec, std::string name, std::uint8_t size, std::uint8_t style,
              std::uint32_t color, std::uint8_t charset);

// Character height (negative) for a size in points; the screen's pixels per inch are read once.
int PointsToHeight(int size);
// The screen's logical pixels per inch, read with PointsToHeight's.
int ScreenDpi();
// Reads the screen's pixels per inch again at the next PointsToHeight: for tests that change it.
void ForgetScreenDpiForTests();

}  // namespace rcf
