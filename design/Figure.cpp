// The Bode plot and the step response as figures: layout, axes, grid, curves, marks and labels.
#include "design/Figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/Digits.h"
#include "design/Format.h"
#include "design/Response.h"
#include "runtime/NumberText.h"

namespace rcf::design {

namespace {

using platform::AnchorEnd;
using platform::AnchorMiddle;
using platform::AnchorStart;
using platform::Color;
using platform::Picture;
using platform::PicturePoint;

constexpr double GainTop = 5, GainBottom = -65;  // dB
constexpr int Decades = 3;                       // either side of the cut-off
constexpr double StepSpan = 5;                   // time constants

struct Box {
  double x, y, w, h;
};

// A linear map from a value range onto pixels.
struct Axis {
  double from, to;       // values at the start and the end
  double start, length;  // pixels
  double at(double v) const { return start + (v - from) / (to - from) * length; }
};

// Panels share the left and right margins; the title and the subtitle sit above the first.
struct Layout {
  double scale, left, right, top, bottom, gap;
};

Layout LayoutFor(double w, double h) {
  const double s = std::clamp(std::min(w / 800, h / 600), 0.5, 3.0);
  return {s, 80 * s, w - 30 * s, 75 * s, h - 55 * s, 55 * s};
}

// Draws into a figure, scaled for its size.
class Canvas {
 public:
  Canvas(Picture& f, double scale) : f_(f), s_(scale) {}
  double scale() const { return s_; }
  // Tick labels stay readable (10 px) down to the plot window's size, then shrink with the rest.
  double tickSize() const { return s_ >= 0.7 ? std::max(11 * s_, 10.0) : 10 * s_ / 0.7; }
  void line(double x0, double y0, double x1, double y1, Color c, double width,
            bool dashed = false) {
    f_.items.push_back(platform::PictureLine{{{x0, y0}, {x1, y1}}, c, width, dashed});
  }
  void polyline(std::vector<PicturePoint> points, Color c, double width) {
    f_.items.push_back(platform::PictureLine{std::move(points), c, width, false});
  }
  void frame(const Box& b) { f_.items.push_back(platform::PictureFrame{b.x, b.y, b.w, b.h, Ink}); }
  void area(std::vector<PicturePoint> points, Color c) {
    f_.items.push_back(platform::PictureArea{std::move(points), c});
  }
  void dot(double x, double y, Color c) {
    f_.items.push_back(platform::PictureDot{{x, y}, 5 * s_, c});
  }
  void text(std::string utf8, double x, double y, double size, int h, int v, bool bold = false,
            bool turned = false) {
    f_.items.push_back(
        platform::PictureText{std::move(utf8), {x, y}, size * s_, h, v, bold, turned});
  }

 private:
  Picture& f_;
  double s_;
};

// Four significant digits with trailing zeros dropped, for axis ticks: "1 пс", "2.5 мс".
std::string Compact(double value, std::string_view unit) {
  std::string text = Engineering(value, unit);
  const auto blank = text.find(' ');
  std::string number = text.substr(0, blank);
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  return number + text.substr(blank);
}

void GridAndLabels(Canvas& c, const Box& b, const Axis& y, double from, double to, double step,
                   const std::string& unit) {
  for (double v = from; step > 0 ? v <= to + 1e-9 : v >= to - 1e-9; v += step) {
    const double py = y.at(v);
    c.line(b.x, py, b.x + b.w, py, GridColour, 1);
    c.text(RealToText(v) + unit, b.x - 6 * c.scale(), py, c.tickSize() / c.scale(), AnchorEnd,
           AnchorMiddle);
  }
}

constexpr std::string_view Formula = "f = 1/(2·3.14·R·C), на 0.05 % выше 1/(2πRC)";

// The gain in dB as the subtitle gives it: 0.01 dB is far above the logarithm's last place.
double GainDb(const PlotInput& in) { return 20 * std::log10(in.gain); }

void Titles(Canvas& c, const Layout& l, double w, const std::string& title, const PlotInput& in) {
  c.text(title, w / 2, 10 * l.scale, 15, AnchorMiddle, AnchorStart, true);
  std::string subtitle(Formula);
  if (in.loaded) {
    const std::string db = FixedText(GainDb(in), 2);
    subtitle +=
        std::string(in.filter == FilterKind::LowPass ? "; с нагрузкой, усиление на "
                                                       "постоянном токе "
                                                     : "; с нагрузкой, усиление в полосе ") +
        (db == "-0.00"  ? "0.00"
         : db[0] == '-' ? "−" + db.substr(1)
                        : db) +
        " дБ";
  }
  c.text(subtitle, w / 2, 32 * l.scale, 11, AnchorMiddle, AnchorStart);
}

std::string FilterName(FilterKind k) { return k == FilterKind::LowPass ? "ФНЧ" : "ФВЧ"; }

// The region between the lowest and the highest of the curves y(i, k) over the corners k, for
// samples i: the upper edge left to right, then the lower one back.
template <typename Y>
std::vector<PicturePoint> Envelope(int samples, std::size_t corners, const Axis& x, double from,
                                   double to, Y y) {
  std::vector<PicturePoint> top, bottom;
  for (int i = 0; i <= samples; ++i) {
    const double v = from + (to - from) * i / samples;
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (std::size_t k = 0; k < corners; ++k) {
      low = std::min(low, y(v, k));
      high = std::max(high, y(v, k));
    }
    top.push_back({x.at(v), low});
    bottom.push_back({x.at(v), high});
  }
  top.insert(top.end(), bottom.rbegin(), bottom.rend());
  return top;
}

double PassDb(const PlotInput& in) { return in.loaded ? GainDb(in) : 0; }

// The drawn curves at u decades from the cut-off.
double CurveDb(bool high, double u, double passDb) {
  const double ratio = std::pow(10.0, u);
  const double lowDb = -10 * std::log10(1 + ratio * ratio);
  return (high ? lowDb + 20 * u : lowDb) + passDb;
}
double DegreesAt(bool high, double ratio) {
  const double lowPhase = -std::atan(ratio) * 180 / std::numbers::pi;
  return high ? lowPhase + 90 : lowPhase;
}
// The step response at k time constants: across C it charges, across R it decays.
double StepPercent(bool high, double k) {
  return high ? 100 * std::exp(-k) : 100 * (1 - std::exp(-k));
}

// Where the Bode plot's two panels and the step response's one lie.
struct Panels {
  Box first, second;
};
Panels BodePanels(const Layout& l) {
  const double panel = (l.bottom - l.top - l.gap) / 2;
  return {{l.left, l.top, l.right - l.left, panel},
          {l.left, l.top + panel + l.gap, l.right - l.left, panel}};
}
Box StepPanel(const Layout& l) { return {l.left, l.top, l.right - l.left, l.bottom - l.top}; }

}  // namespace

double CursorAxis::at(double px) const {
  return std::clamp(from + (px - left) / (right - left) * (to - from), std::min(from, to),
                    std::max(from, to));
}

CursorAxis CursorAxisOf(PlotKind kind, int width, int height) {
  const Layout l = LayoutFor(width, height);
  if (kind == PlotKind::Bode) return {-Decades, Decades, l.left, l.right, 0};
  return {0, StepSpan, l.left, l.right, 1};
}

std::vector<platform::PictureItem> CursorMarks(const PlotInput& in, PlotKind kind, int width,
                                               int height, double place) {
  Picture f{width, height, platform::RgbColor(255, 255, 255), "", {}, ""};
  const Layout l = LayoutFor(width, height);
  Canvas c(f, l.scale);
  const bool high = in.filter == FilterKind::HighPass;
  const double px = CursorAxisOf(kind, width, height).x(place);
  const double lineWidth = 1.5 * l.scale;
  if (kind == PlotKind::Bode) {
    const Panels p = BodePanels(l);
    const Axis yGain{GainTop, GainBottom, p.first.y, p.first.h};
    const Axis yPhase{high ? 90.0 : 0.0, high ? 0.0 : -90.0, p.second.y, p.second.h};
    for (const Box& b : {p.first, p.second})
      c.line(px, b.y, px, b.y + b.h, CursorColour, lineWidth);
    const double db = CurveDb(high, place, PassDb(in));
    // Below the panel's foot the curve is drawn along it, and so is its dot.
    c.dot(px, yGain.at(std::max(db, GainBottom)), CursorColour);
    c.dot(px, yPhase.at(DegreesAt(high, std::pow(10.0, place))), CursorColour);
  } else {
    const Box b = StepPanel(l);
    const Axis y{100, 0, b.y, b.h};
    c.line(px, b.y, px, b.y + b.h, CursorColour, lineWidth);
    c.dot(px, y.at(StepPercent(high, place)), CursorColour);
  }
  return std::move(f.items);
}

void LoadPlot(PlotInput& in, Extended r, Extended c, const Loading& loading) {
  const double tau = StoreDouble(Thevenin(r, loading) * c);
  const double cutoff = StoreDouble(CutoffOfTau(tau));
  const double gain = StoreDouble(DcGain(r, loading));
  if (!(cutoff > 0) || !(gain > 0)) throw FloatFailure(FloatFailure::Kind::Overflow);
  in.filter = loading.filter;
  in.loaded = true;
  in.gain = gain;
  in.tau = tau;
  in.frequency = cutoff;
  in.tauText = RealToText(RoundedSignificant(tau, 4));
  in.tau3Text = RealToText(RoundedSignificant(StoreDouble(Extended(tau) * 3), 4));
  in.frequencyText = Trimmed(RealToFixed(cutoff, 0, 3));
}

void SpreadPlot(PlotInput& in, Extended r, Extended c, const Loading& loading, Extended tolR,
                Extended tolC) {
  std::vector<PlotInput::Corner> corners;
  for (const Extended kr : {1 - tolR, 1 + tolR}) {
    for (const Extended kc : {1 - tolC, 1 + tolC}) {
      const double f = StoreDouble(Cutoff(r * kr, c * kc, loading));
      const double g = in.loaded ? StoreDouble(DcGain(r * kr, loading)) : 1.0;
      if (!(f > 0) || !(g > 0)) throw FloatFailure(FloatFailure::Kind::Overflow);
      corners.push_back({f, g});
    }
  }
  in.corners = std::move(corners);
}

double EstimatedWidth(const platform::PictureText& t) {
  std::size_t characters = 0;
  for (const char ch : t.utf8) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return static_cast<double>(characters) * t.size * (t.bold ? 0.62 : 0.58);
}

Picture BodeFigure(const PlotInput& in, int width, int height) {
  Picture f{width, height, platform::RgbColor(255, 255, 255), "", {}, ""};
  const double w = width, h = height;
  const Layout l = LayoutFor(w, h);
  Canvas c(f, l.scale);
  const bool high = in.filter == FilterKind::HighPass;
  const double fc = in.frequency;
  const Panels panels = BodePanels(l);
  const Box gain = panels.first, phase = panels.second;
  // The log axis: log10(f / fc) from -Decades to +Decades.
  const Axis x{-Decades, Decades, gain.x, gain.w};
  const Axis yGain{GainTop, GainBottom, gain.y, gain.h};
  const double phaseTop = high ? 90 : 0, phaseBottom = high ? 0 : -90;
  const Axis yPhase{phaseTop, phaseBottom, phase.y, phase.h};

  f.title = "RC-" + FilterName(in.filter) + ": " + in.title;
  Titles(c, l, w, f.title + ", частота среза " + in.frequencyText + " Гц", in);
  c.text("Амплитудно-частотная характеристика", gain.x + gain.w / 2, gain.y - 8 * l.scale, 13,
         AnchorMiddle, AnchorEnd);
  c.text("Фазо-частотная характеристика", phase.x + phase.w / 2, phase.y - 8 * l.scale, 13,
         AnchorMiddle, AnchorEnd);

  // Decade and in-between grid lines at round frequencies.
  const double lowest = std::log10(fc) - Decades;
  for (int e = static_cast<int>(std::floor(lowest)); e <= std::ceil(lowest + 2 * Decades); ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double u = e + std::log10(m) - std::log10(fc);
      if (u < -Decades || u > Decades) continue;
      for (const Box& b : {gain, phase}) {
        c.line(x.at(u), b.y, x.at(u), b.y + b.h, GridColour, m == 1 ? 1 : 0.5);
      }
      if (m == 1) {
        c.text(Compact(std::pow(10.0, e), "Гц"), x.at(u), phase.y + phase.h + 6 * l.scale,
               c.tickSize() / l.scale, AnchorMiddle, AnchorStart);
      }
    }
  }
  GridAndLabels(c, gain, yGain, 0, GainBottom + 5, -10, "");
  GridAndLabels(c, phase, yPhase, phaseTop, phaseBottom, -15, "°");
  c.text("Частота", phase.x + phase.w / 2, h - 8 * l.scale, 12, AnchorMiddle, AnchorEnd);
  c.text("Усиление, дБ", 12 * l.scale, gain.y + gain.h / 2, 12, AnchorMiddle, AnchorStart, false,
         true);
  c.text("Фаза, град", 12 * l.scale, phase.y + phase.h / 2, 12, AnchorMiddle, AnchorStart, false,
         true);

  // The first-order response at f = fc * 10^u: low-pass 1 / (1 + j r), high-pass j r / (1 + j r).
  std::vector<PicturePoint> g, p;
  const double passDb = PassDb(in);
  const int samples = static_cast<int>(gain.w);
  const auto dbAt = [high](double ratio, double pass) {
    const double lowDb = -10 * std::log10(1 + ratio * ratio);
    return (high ? lowDb + 20 * std::log10(ratio) : lowDb) + pass;
  };
  const auto degreesAt = [high](double ratio) { return DegreesAt(high, ratio); };
  if (!in.corners.empty()) {
    // Each corner's ratio at u is 10^u * fc / its cut-off.
    const auto ratio = [&](double u, std::size_t k) {
      return std::pow(10.0, u) * fc / in.corners[k].frequency;
    };
    c.area(Envelope(samples, in.corners.size(), x, -Decades, Decades,
                    [&](double u, std::size_t k) {
                      const double db = dbAt(ratio(u, k), 20 * std::log10(in.corners[k].gain));
                      return yGain.at(std::clamp(db, GainBottom, GainTop));
                    }),
           BandShade);
    c.area(Envelope(samples, in.corners.size(), x, -Decades, Decades,
                    [&](double u, std::size_t k) { return yPhase.at(degreesAt(ratio(u, k))); }),
           BandShade);
    // The cut-off's range: a strip along the foot of both panels and its ends as text.
    double fLow = HUGE_VAL, fHigh = 0;
    for (const auto& corner : in.corners) {
      fLow = std::min(fLow, corner.frequency);
      fHigh = std::max(fHigh, corner.frequency);
    }
    const double x0 = x.at(std::max(std::log10(fLow / fc), -1.0 * Decades));
    const double x1 = x.at(std::min(std::log10(fHigh / fc), 1.0 * Decades));
    const double strip = 5 * l.scale;
    for (const Box& b : {gain, phase}) {
      const double y1 = b.y + b.h;
      c.area({{x0, y1 - strip}, {x1, y1 - strip}, {x1, y1}, {x0, y1}}, BandMark);
    }
    c.text("частота среза: " + Engineering(fLow, "Гц") + " … " + Engineering(fHigh, "Гц"),
           (x0 + x1) / 2, gain.y + gain.h - strip - 4 * l.scale, 11, AnchorMiddle, AnchorEnd);
  }
  for (int i = 0; i <= samples; ++i) {
    const double u = -Decades + 2.0 * Decades * i / samples;
    g.push_back({x.at(u), yGain.at(std::max(CurveDb(high, u, passDb), GainBottom))});
    p.push_back({x.at(u), yPhase.at(degreesAt(std::pow(10.0, u)))});
  }
  c.polyline(std::move(g), GainColour, 2 * l.scale);
  c.polyline(std::move(p), PhaseColour, 2 * l.scale);

  // The cut-off: a dashed line in each panel (none across the phase heading between them), the
  // -3 dB point and the ±45 degree point.
  const double xc = x.at(0);
  for (const Box& b : {gain, phase}) c.line(xc, b.y, xc, b.y + b.h, GuideColour, 1, true);
  const double minus3 = passDb - 10 * std::log10(2.0);
  const double phaseAtCut = high ? 45 : -45;
  c.dot(xc, yGain.at(minus3), MainMark);
  c.dot(xc, yPhase.at(phaseAtCut), PhaseColour);
  // Labels on the side away from the curve.
  c.text("−3 дБ: " + in.frequencyText + " Гц", high ? xc + 10 * l.scale : xc - 10 * l.scale,
         yGain.at(minus3) + 8 * l.scale, 12, high ? AnchorStart : AnchorEnd, AnchorStart);
  c.text(std::string(high ? "+45°: " : "−45°: ") + in.frequencyText + " Гц",
         high ? xc - 10 * l.scale : xc + 10 * l.scale, yPhase.at(phaseAtCut) + 6 * l.scale, 12,
         high ? AnchorEnd : AnchorStart, AnchorStart);
  c.frame(gain);
  c.frame(phase);
  return f;
}

Picture StepFigure(const PlotInput& in, int width, int height) {
  Picture f{width, height, platform::RgbColor(255, 255, 255), "", {}, ""};
  const double w = width, h = height;
  const Layout l = LayoutFor(w, h);
  Canvas c(f, l.scale);
  const bool high = in.filter == FilterKind::HighPass;
  const Box b = StepPanel(l);
  const Axis x{0, StepSpan, b.x, b.w};  // in time constants
  const Axis y{100, 0, b.y, b.h};       // percent
  // The output after a step at t = 0.
  const auto response = [high](double k) { return StepPercent(high, k); };

  f.title = "RC-" + FilterName(in.filter) + ": " + in.title;
  Titles(c, l, w, f.title, in);
  c.text(high ? "Напряжение на резисторе" : "Заряд конденсатора", b.x + b.w / 2, b.y - 8 * l.scale,
         13, AnchorMiddle, AnchorEnd);
  for (int k = 0; k <= StepSpan; ++k) {
    c.line(x.at(k), b.y, x.at(k), b.y + b.h, GridColour, 1);
    c.text(k == 0 ? std::string("0") : Compact(k * in.tau, "с"), x.at(k), b.y + b.h + 6 * l.scale,
           c.tickSize() / l.scale, AnchorMiddle, AnchorStart);
  }
  GridAndLabels(c, b, y, 100, 0, -10, "");
  c.text("Время", b.x + b.w / 2, h - 8 * l.scale, 12, AnchorMiddle, AnchorEnd);
  c.text(high ? "Напряжение, %" : "Заряд, %", 12 * l.scale, b.y + b.h / 2, 12, AnchorMiddle,
         AnchorStart, false, true);

  std::vector<PicturePoint> curve;
  const int samples = static_cast<int>(b.w);
  if (!in.corners.empty()) {
    // A corner's time constant is tau * fc / its cut-off: k of tau is k * its cut-off / fc of its.
    c.area(Envelope(samples, in.corners.size(), x, 0, StepSpan,
                    [&](double k, std::size_t corner) {
                      return y.at(response(k * in.corners[corner].frequency / in.frequency));
                    }),
           BandShade);
  }
  for (int i = 0; i <= samples; ++i) {
    const double t = StepSpan * i / samples;
    curve.push_back({x.at(t), y.at(response(t))});
  }
  c.polyline(std::move(curve), GainColour, 2 * l.scale);

  const struct {
    double k;
    Color colour;
    std::string label;
  } marks[] = {
      // In the time axis's units, as 5 tau and the ticks are: "τ = 470 мкс".
      {1, MainMark, "τ = " + Compact(in.tau, "с") + ", " + (high ? "37 %" : "63 %")},
      {3, SecondMark, "3τ = " + Compact(3 * in.tau, "с") + ", " + (high ? "5 %" : "95 %")},
      {5, ThirdMark, "5τ = " + Compact(5 * in.tau, "с") + ", " + (high ? "0.7 %" : "99.3 %")}};
  for (const auto& m : marks) {
    const double px = x.at(m.k), py = y.at(response(m.k));
    c.line(px, py, px, b.y + b.h, GuideColour, 1, true);
    c.line(b.x, py, px, py, GuideColour, 1, true);
    c.dot(px, py, m.colour);
    // Inside the frame, on the side of the mark where the curve leaves room; on the charge
    // curve 5 tau's label goes a line below 3 tau's, which it would run into beside its mark.
    const bool left = m.k >= 5;
    const double ty = high       ? py - 8 * l.scale
                      : m.k >= 5 ? y.at(response(3)) + 26 * l.scale
                                 : py + 8 * l.scale;
    c.text(m.label, left ? px - 10 * l.scale : px + 10 * l.scale, ty, 12,
           left ? AnchorEnd : AnchorStart, high ? AnchorEnd : AnchorStart);
  }
  c.frame(b);
  return f;
}

}  // namespace rcf::design
