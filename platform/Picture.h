// A picture a canvas control draws: frames, polylines, dots and text runs in pixels of the
// picture, in the order given. The program builds it (from a plot's figure); each backend paints
// it with its own painter, scaled to fit the control and centred.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/WindowSystem.h"

namespace rcf::platform {

struct PicturePoint {
  double x = 0, y = 0;
  bool operator==(const PicturePoint&) const = default;
};

// An outlined rectangle, one pixel wide.
struct PictureFrame {
  double x = 0, y = 0, w = 0, h = 0;
  Color color = 0;
  bool operator==(const PictureFrame&) const = default;
};

struct PictureLine {
  std::vector<PicturePoint> points;
  Color color = 0;
  double width = 1;
  bool dashed = false;
  bool operator==(const PictureLine&) const = default;
};

struct PictureDot {
  PicturePoint at;
  double radius = 1;
  Color color = 0;
  bool operator==(const PictureDot&) const = default;
};

// Where a text stands against its point: 0 its start (or top), 1 its middle, 2 its end (bottom).
struct PictureText {
  std::string utf8;  // UTF-8: plots name tau and pi, which Windows-1251 lacks
  PicturePoint at;
  double size = 12;  // pixels
  int horizontal = 0, vertical = 0;
  bool bold = false;
  bool turned = false;  // a quarter turn left, read bottom to top
  bool operator==(const PictureText&) const = default;
};

using PictureItem = std::variant<PictureFrame, PictureLine, PictureDot, PictureText>;

struct Picture {
  int width = 0, height = 0;
  Color background = 0xFFFFFF;
  std::vector<PictureItem> items;
  // Shown instead of the items when not empty (UTF-8), centred.
  std::string message;
  bool operator==(const Picture&) const = default;
};

// A child control that shows a picture; it takes no focus and no input.
class CanvasControl : public Control {
 public:
  virtual void setPicture(Picture picture) = 0;
  virtual const Picture& picture() const = 0;
};

}  // namespace rcf::platform
