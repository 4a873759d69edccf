// The font record and the point-size rule, with the screen's pixels per inch read once a session.
#include "ui/Font.h"

#include "platform/WindowSystem.h"
#include "ui/Session.h"

namespace rcf {

void MakeFont(TFontRec& rec, std::string name, std::uint8_t size, std::uint8_t style,
              std::uint32_t color, std::uint8_t charset) {
  rec.Name = std::move(name);
  rec.Size = size;
  rec.Style = style;
  rec.Color = color;
  rec.CharSet = charset;
}

int ScreenDpi() {
  // Once per session: each session has its own window system, and with it its own screen.
  int& dpi = UiScope::InForce().screenDpi;
  if (dpi == 0) dpi = platform::Current().logicalDpiY();
  return dpi;
}

int PointsToHeight(int size) { return (size * ScreenDpi() + 36) / -72; }

void ForgetScreenDpiForTests() { UiScope::InForce().screenDpi = 0; }

}  // namespace rcf
