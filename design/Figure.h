// A plot as a toolkit-independent figure: frames, polylines, markers and text runs in pixels,
// drawn in the order they were added. One writer turns it into SVG text, a painter draws it with
// cairo, and a window can draw the same figure with its own painter.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rcf::design {

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Point {
  double x = 0, y = 0;
};

struct Frame {
  double x = 0, y = 0, w = 0, h = 0;
  Rgb colour;
};

struct Polyline {
  std::vector<Point> points;
  Rgb colour;
  double width = 1;
  bool dashed = false;
};

// A filled dot, the mark of a point the plot names.
struct Marker {
  Point at;
  double radius = 5;
  Rgb colour;
};

// Where a text sits against its point: horizontally its start, middle or end, vertically its top,
// middle or bottom.
enum class Anchor { Start, Middle, End };

struct TextRun {
  std::string utf8;
  Point at;
  double size = 12;  // pixels
  Anchor horizontal = Anchor::Start, vertical = Anchor::Start;
  bool bold = false;
  bool vertical90 = false;  // turned a quarter left, read bottom to top
};

using Item = std::variant<Frame, Polyline, Marker, TextRun>;

struct Figure {
  int width = 800, height = 600;
  Rgb background{255, 255, 255};
  std::string title;  // for the picture's metadata
  std::vector<Item> items;
};

// The width a text takes in a sans-serif face, estimated from its characters: enough to keep
// labels apart and inside the picture without measuring with a toolkit.
double EstimatedWidth(const TextRun& t);

// What a plot shows: the pair's texts as the window shows them (UTF-8, trimmed) and the numbers
// behind them.
enum class FilterKind { LowPass, HighPass };
struct PlotInput {
  std::string title;  // "R = 1 кОм, C = 1 мкФ"
  std::string frequencyText, tauText, tau3Text;
  double frequency = 0, tau = 0;
  FilterKind filter = FilterKind::LowPass;
};

// The Bode plot: gain in dB (+5 to -65) and phase in degrees against frequency, three decades
// either side of the cut-off on a log axis, the cut-off marked.
Figure BodeFigure(const PlotInput& in, int width, int height);
// The step response from 0 to 5 tau: the capacitor's charge (low-pass) or the voltage across the
// resistor (high-pass), tau, 3 tau and 5 tau marked.
Figure StepFigure(const PlotInput& in, int width, int height);

// The colours the marks are drawn in; nothing else uses them, so the marks can be found.
inline constexpr Rgb Ink{0, 0, 0};
inline constexpr Rgb GridColour{217, 217, 217};
inline constexpr Rgb GuideColour{115, 115, 115};
inline constexpr Rgb GainColour{0, 77, 204};
inline constexpr Rgb PhaseColour{204, 102, 0};
inline constexpr Rgb MainMark{255, 0, 0};     // the -3 dB point; tau
inline constexpr Rgb SecondMark{0, 153, 0};   // 3 tau
inline constexpr Rgb ThirdMark{128, 0, 153};  // 5 tau

}  // namespace rcf::design
