// The plots as pictures: the Bode plot and the step response laid out in pixels, in the one
// picture model that the SVG writer, the PNG painter and every window's canvas draw.
#pragma once

#include <string>
#include <vector>

#include "design/Circuit.h"
#include "platform/Picture.h"

namespace rcf::design {

// The width a text takes in a sans-serif face, estimated from its characters: enough to keep
// labels apart and inside the picture without measuring with a toolkit.
double EstimatedWidth(const platform::PictureText& t);

// What a plot shows: the pair's texts as the window shows them (UTF-8, trimmed) and the numbers
// behind them.
struct PlotInput {
  std::string title;  // "R = 1 кОм, C = 1 мкФ"
  std::string frequencyText, tauText, tau3Text;
  double frequency = 0, tau = 0;
  FilterKind filter = FilterKind::LowPass;
  // Under a source and a load: the texts and numbers above are the loaded cut-off and time
  // constant, and the curve stands this gain (DC or pass band) lower.
  bool loaded = false;
  double gain = 1;
  // With tolerances: each corner of the parts' ranges as its cut-off (hertz, the same formula as
  // frequency) and its gain; the plots shade the region between the corners' responses and the
  // Bode plot marks the cut-off's range on its frequency axis.
  struct Corner {
    double frequency = 0, gain = 1;
  };
  std::vector<Corner> corners;
};

// A plot of the filter with resistance r and capacitance c (ohms, farads) under a source and a
// load: the loaded time constant C * Rt, its cut-off by the window's formula and its pass gain,
// with their texts to four digits (the window shows no loaded tau). Throws FloatFailure where the
// loaded filter is beyond the doubles.
void LoadPlot(PlotInput& in, Extended r, Extended c, const Loading& loading);
// The corners of the parts' ranges (tolerances as fractions): each one's cut-off by the formula
// the plot's own cut-off has (loaded or not) and its pass gain. Throws FloatFailure where a
// corner is beyond the doubles.
void SpreadPlot(PlotInput& in, Extended r, Extended c, const Loading& loading, Extended tolR,
                Extended tolC);

// The Bode plot: gain in dB (+5 to -65) and phase in degrees against frequency, three decades
// either side of the cut-off on a log axis, the cut-off marked.
platform::Picture BodeFigure(const PlotInput& in, int width, int height);
// The step response from 0 to 5 tau: the capacitor's charge (low-pass) or the voltage across the
// resistor (high-pass), tau, 3 tau and 5 tau marked.
platform::Picture StepFigure(const PlotInput& in, int width, int height);

// A cursor on a figure stands at a point of its x axis, counted in decades from the cut-off on
// the Bode plot (-3 to 3) and in time constants on the step response (0 to 5). The axis's ends
// in those units and in the picture's x, and the cut-off's place (0 decades, 1 time constant).
enum class PlotKind { Bode, Step };
struct CursorAxis {
  double from = 0, to = 0;
  double left = 0, right = 0;
  double cutoff = 0;
  // The place at picture x, kept within the axis; the picture x of a place.
  double at(double x) const;
  double x(double place) const { return left + (place - from) / (to - from) * (right - left); }
};
CursorAxis CursorAxisOf(PlotKind kind, int width, int height);
// The cursor's marks to draw over the figure of the same input and size: a line across the
// panels at the place and a dot where it meets each curve.
std::vector<platform::PictureItem> CursorMarks(const PlotInput& in, PlotKind kind, int width,
                                               int height, double place);

// The colours the marks are drawn in; nothing else uses them, so the marks can be found.
inline constexpr platform::Color Ink = platform::RgbColor(0, 0, 0);
inline constexpr platform::Color GridColour = platform::RgbColor(217, 217, 217);
inline constexpr platform::Color GuideColour = platform::RgbColor(115, 115, 115);
inline constexpr platform::Color GainColour = platform::RgbColor(0, 77, 204);
inline constexpr platform::Color PhaseColour = platform::RgbColor(204, 102, 0);
// The -3 dB point and tau; 3 tau; 5 tau.
inline constexpr platform::Color MainMark = platform::RgbColor(255, 0, 0);
inline constexpr platform::Color SecondMark = platform::RgbColor(0, 153, 0);
inline constexpr platform::Color ThirdMark = platform::RgbColor(128, 0, 153);
// The region the tolerances let the response take, and the cut-off's range on the axis.
inline constexpr platform::Color BandShade = platform::RgbColor(204, 221, 255);
inline constexpr platform::Color BandMark = platform::RgbColor(51, 102, 153);
// The cursor's line and dots.
inline constexpr platform::Color CursorColour = platform::RgbColor(0, 128, 128);

}  // namespace rcf::design
