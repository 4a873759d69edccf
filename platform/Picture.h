// The one picture model: frames, polylines, dots, filled areas and text runs in pixels of the
// picture, drawn in the order given. design/ builds plots as pictures; the SVG writer, the PNG
// painter and each backend's canvas draw the same items (a canvas scaled to fit the control and
// centred).
#pragma once

#include <algorithm>
#include <functional>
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
  bool dashed = false;  // in dashes and gaps of the lengths below
  bool operator==(const PictureLine&) const = default;
};

// A dashed line's pattern in pixels of the picture, whatever its width: every painter draws it.
inline constexpr double DashLength = 6, DashGap = 4;

// A filled dot, the mark of a point the plot names.
struct PictureDot {
  PicturePoint at;
  double radius = 1;
  Color color = 0;
  bool operator==(const PictureDot&) const = default;
};

// A filled polygon without an outline, closed from its last point to its first: a region the
// plot shades, such as the range a response may take.
struct PictureArea {
  std::vector<PicturePoint> points;
  Color color = 0;
  bool operator==(const PictureArea&) const = default;
};

// Where a text stands against its point: horizontally its start, middle or end; vertically its
// top, middle or bottom.
enum PictureAnchor : int { AnchorStart = 0, AnchorMiddle = 1, AnchorEnd = 2 };

// Texts are always black.
struct PictureText {
  std::string utf8;  // UTF-8: plots name tau and pi, which Windows-1251 lacks
  PicturePoint at;
  double size = 12;  // pixels
  int horizontal = AnchorStart, vertical = AnchorStart;
  bool bold = false;
  bool turned = false;  // a quarter turn left, read bottom to top
  bool operator==(const PictureText&) const = default;
};

using PictureItem = std::variant<PictureFrame, PictureLine, PictureDot, PictureText, PictureArea>;

struct Picture {
  int width = 0, height = 0;
  Color background = 0xFFFFFF;
  std::string title;  // UTF-8, for the picture's metadata
  std::vector<PictureItem> items;
  // Shown instead of the items when not empty (UTF-8), centred.
  std::string message;
  bool operator==(const Picture&) const = default;
};

// The colour's red, green and blue parts.
constexpr unsigned RedOf(Color c) { return c & 0xFFu; }
constexpr unsigned GreenOf(Color c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(Color c) { return (c >> 16) & 0xFFu; }
constexpr Color RgbColor(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// Where a control that shows a picture scaled to fit and centred puts it: the picture's pixel
// (x, y) is the control's (left + x * scale, top + y * scale).
struct PictureFit {
  double scale = 1, left = 0, top = 0;
  PicturePoint toPicture(double x, double y) const {
    return {(x - left) / scale, (y - top) / scale};
  }
  PicturePoint toControl(PicturePoint p) const { return {left + p.x * scale, top + p.y * scale}; }
};
inline PictureFit FitPicture(const Picture& picture, double width, double height) {
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return {};
  PictureFit fit;
  fit.scale = std::min(width / picture.width, height / picture.height);
  fit.left = (width - picture.width * fit.scale) / 2;
  fit.top = (height - picture.height * fit.scale) / 2;
  return fit;
}

// The keys a canvas reports while it has the focus.
enum class CanvasKey { Left, Right, Home, End };

// A child control that shows a picture. As a tab stop it takes the focus (from Tab or a click)
// and shows it. It reports the arrow keys Left and Right, Home and End (without modifiers) while
// it has the focus, and the left mouse button pressed on it and moved while held, each at the
// point of the picture under the pointer (which may lie outside the picture, beside it).
class CanvasControl : public Control {
 public:
  virtual void setPicture(Picture picture) = 0;
  virtual const Picture& picture() const = 0;
  virtual void setOnPointer(std::function<void(PicturePoint at)> handler) = 0;
  virtual void setOnKey(std::function<void(CanvasKey key)> handler) = 0;
};

}  // namespace rcf::platform
