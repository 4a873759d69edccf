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

}  // namespace rcf::design
