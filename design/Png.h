// A picture as PNG bytes, where this build can paint one (with cairo); elsewhere a message.
#pragma once

#include <string>
#include <variant>

#include "platform/Picture.h"

namespace rcf::design {

// The PNG file's bytes, or why there are none.
struct PngFailure {
  std::string message;
};
std::variant<std::string, PngFailure> PngBytes(const platform::Picture& picture);
// Whether this build paints PNG at all (a save dialog offers it only then).
bool PngAvailable();

// For a process about to exit that painted a PNG: cairo and fontconfig let go of their caches, so
// that a leak checker sees only what is ours. Never where anything else may still use them (the
// window program's toolkit uses fontconfig); does nothing where no PNG was painted.
void ReleasePngCachesAtExit();

}  // namespace rcf::design
