// PNG in a build without cairo (the Windows cross-build): SVG is written without it.
#include "app/cli/Png.h"

namespace rcf::cli {

std::variant<std::string, PngFailure> PngBytes(const design::Figure& /*figure*/) {
  return PngFailure{"PNG is unavailable in this build (it has no cairo); write an .svg file"};
}

}  // namespace rcf::cli
