// Images compiled into the program as ready pixels, so that showing one needs no image decoder
// (finding Qt's decoder loads every image-format plugin it has).
#pragma once

#include <cstdint>

namespace rcf::platform::qt {

struct EmbeddedImage {
  const char* name;  // resource name, as "ICON0"
  int width;
  int height;
  const std::uint32_t* pixels;  // rows top down, each pixel 0xAARRGGBB, not premultiplied
};

// Written at build time by EmbedImages.cpp.
extern const EmbeddedImage EmbeddedImages[];
extern const int EmbeddedImageCount;

}  // namespace rcf::platform::qt
