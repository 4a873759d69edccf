// The font record and the point-size rule, with the screen's pixels per inch read once.
#include "ui/Font.h"

#include "platform/WindowSystem.h"

namespace rcf {

namespace {
int cachedDpi = 0;
}  // namespace

void MakeFont(TFontRec& rec, std::string name, std::uint8_t size, std::uint8_t style,
              std::uint32_t color, std::uint8_t charset) {
  rec.Name = std::move(name);
  rec.Size = size;
  rec.Style = style;
  rec.Color = color;
  rec.CharSet = charset;
}

int ScreenDpi() {
  if (cachedDpi == 0) cachedDpi = platform::Current().logicalDpiY();
  return cachedDpi;
}

int PointsToHeight(int size) { return (size * ScreenDpi() + 36) / -72; }

void ForgetScreenDpiForTests() { cachedDpi = 0; }

}  // namespace rcf
