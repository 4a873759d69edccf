// PNG in a build without cairo whose window system paints pictures itself (Windows).
#include "design/Png.h"
#include "platform/PaintedPng.h"

namespace rcf::design {

std::variant<std::string, PngFailure> PngBytes(const platform::Picture& picture) {
  std::string problem;
  std::string png = platform::PaintedPng(picture, problem);
  if (png.empty()) return PngFailure{"cannot paint the PNG: " + problem};
  return png;
}

bool PngAvailable() { return true; }

void ReleasePngCachesAtExit() {}

}  // namespace rcf::design
