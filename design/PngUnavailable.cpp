// PNG in a build without cairo (the Windows cross-build): SVG is written without it.
#include "design/Png.h"

namespace rcf::design {

std::variant<std::string, PngFailure> PngBytes(const platform::Picture& /*picture*/) {
  return PngFailure{"PNG is unavailable in this build (it has no cairo); write an .svg file"};
}

bool PngAvailable() { return false; }

void ReleasePngCachesAtExit() {}

}  // namespace rcf::design
