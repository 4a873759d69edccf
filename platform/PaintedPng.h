// A picture as PNG bytes painted by the window system's own painter, where the backend has one
// that needs no window (Windows: GDI into a bitmap, encoded by the Windows Imaging Component).
#pragma once

#include <string>

#include "platform/Picture.h"

namespace rcf::platform {

// The PNG file's bytes at the picture's size; empty, with `problem` said, where it failed.
std::string PaintedPng(const Picture& picture, std::string& problem);

}  // namespace rcf::platform
