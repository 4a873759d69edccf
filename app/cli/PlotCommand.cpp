// plot: the filter's Bode plot or the capacitor's charge curve for a pair, drawn with cairo into
// an SVG or PNG file; the cut-off and the time constants come from the window's own scheme.
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/InputText.h"
#include "app/cli/Report.h"
#include "design/Components.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

namespace {

constexpr std::string_view Help =
    "Draws the response of the filter with resistance R in unit RUNIT and capacitance C in unit\n"
    "CUNIT into FILE: SVG when its name ends in .svg, PNG when it ends in .png. Units and\n"
    "numbers as in calc.\n\n"
    "Options:\n"
    "  --out FILE        the file to write (required)\n"
    "  --kind KIND       bode (default): gain in dB (+5 to -65) and phase in degrees (0 to\n"
    "                    -90) against frequency on a log axis, three decades either side of\n"
    "                    the cut-off, with the cut-off and -3 dB marked with the window's\n"
    "                    frequency text;\n"
    "                    step: the capacitor's charge in % from 0 to 5 tau, with tau (63 %)\n"
    "                    and 3 tau (95 %) marked with the window's texts\n"
    "  --size WxH        the picture's size in pixels, each from 200 to 4000 (default 800x600)\n"
    "  --                end of the options\n"
    "  -h, --help        show this help\n\n"
    "Exit status: 0 written; 1 the window cannot compute the pair (its error box text goes to\n"
    "standard error); 2 an argument is not valid UTF-8, a value is not a number, a unit is\n"
    "unknown, the time constant is negative, or FILE cannot be written; 64 wrong usage.\n";

constexpr double GainTop = 5, GainBottom = -65;    // dB
constexpr double PhaseTop = 0, PhaseBottom = -90;  // degrees
constexpr int Decades = 3;                         // either side of the cut-off
constexpr double StepSpan = 5;                     // time constants

struct Rgb {
  double r, g, b;
};
// Each mark has a colour nothing else uses, so that it can be found in the picture.
constexpr Rgb Ink{0, 0, 0};
constexpr Rgb Grid{0.85, 0.85, 0.85};
constexpr Rgb GuideLine{0.45, 0.45, 0.45};
constexpr Rgb GainCurve{0, 0.3, 0.8};
constexpr Rgb PhaseCurve{0.8, 0.4, 0};
constexpr Rgb MainMark{1, 0, 0};      // the -3 dB point; tau on the charge curve
constexpr Rgb SecondMark{0, 0.6, 0};  // 3 tau

struct Box {
  double x, y, w, h;
};

// A linear map from a value range onto pixels.
struct Axis {
  double from, to;       // values at the start and the end
  double start, length;  // pixels
  double at(double v) const { return start + (v - from) / (to - from) * length; }
};

class Canvas {
 public:
  explicit Canvas(cairo_t* cr, double scale) : cr_(cr), scale_(scale) {}

  void colour(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  void line(double x0, double y0, double x1, double y1, Rgb c, double width, bool dashed = false) {
    colour(c);
    cairo_set_line_width(cr_, width);
    const double dash[] = {6 * scale_, 4 * scale_};
    cairo_set_dash(cr_, dash, dashed ? 2 : 0, 0);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
  void frame(const Box& b) {
    colour(Ink);
    cairo_set_line_width(cr_, 1);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_stroke(cr_);
  }
  void polyline(const std::vector<std::pair<double, double>>& points, Rgb c, double width) {
    colour(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < points.size(); ++i) {
      (i == 0 ? cairo_move_to : cairo_line_to)(cr_, points[i].first, points[i].second);
    }
    cairo_stroke(cr_);
  }
  void dot(double x, double y, Rgb c) {
    colour(c);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, 5 * scale_, 0, 2 * std::numbers::pi);
    cairo_fill(cr_);
  }
  // Text anchored by (ax, ay): 0 left/top, 0.5 centre, 1 right/bottom of the text's box.
  void text(const std::string& utf8, double x, double y, double size, double ax, double ay,
            bool bold = false, bool vertical = false) {
    cairo_save(cr_);
    colour(Ink);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size * scale_);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, utf8.c_str(), &e);
    cairo_translate(cr_, x, y);
    if (vertical) cairo_rotate(cr_, -std::numbers::pi / 2);
    cairo_move_to(cr_, -e.x_bearing - ax * e.width, -e.y_bearing - ay * e.height);
    cairo_show_text(cr_, utf8.c_str());
    cairo_restore(cr_);
  }
  double scale() const { return scale_; }

 private:
  cairo_t* cr_;
  double scale_;
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A frequency with an SI prefix, for the log axis: "100 мГц", "1 кГц", "10 МГц".
std::string FrequencyTick(int exponent) {
  static constexpr std::string_view Prefixes[] = {"п", "н", "мк", "м", "", "к", "М", "Г", "Т"};
  const int group = static_cast<int>(std::floor(exponent / 3.0));
  const int index = std::clamp(group + 4, 0, 8);
  const int rest = exponent - (index - 4) * 3;
  return RealToText(static_cast<double>(IntegerPower(rest, 10))) + " " + std::string(Prefixes[index]) + "Гц";
}

struct PlotInput {
  std::string title;  // "R = 1 кОм, C = 1 мкФ"
  Results results;
};

// Panels share the left and right margins; the title line sits above the first.
struct Layout {
  double scale, left, right, top, bottom, gap;
};

Layout LayoutFor(double w, double h) {
  const double s = std::clamp(std::min(w / 800, h / 600), 0.5, 3.0);
  return {s, 80 * s, w - 30 * s, 60 * s, h - 55 * s, 55 * s};
}

void GridAndLabels(Canvas& c, const Box& b, const Axis& y, double from, double to, double step,
                   const std::string& unit) {
  for (double v = from; v >= to - 1e-9; v -= step) {
    const double py = y.at(v);
    c.line(b.x, py, b.x + b.w, py, Grid, 1);
    c.text(RealToText(v) + unit, b.x - 6 * c.scale(), py, 11, 1, 0.5);
  }
}

void DrawBode(Canvas& c, double w, double h, const PlotInput& in) {
  const Layout l = LayoutFor(w, h);
  const double fc = in.results.frequencyValue;
  const std::string fcText = Trimmed(ToUtf8(in.results.frequency));
  const double panel = (l.bottom - l.top - l.gap) / 2;
  const Box gain{l.left, l.top, l.right - l.left, panel};
  const Box phase{l.left, l.top + panel + l.gap, l.right - l.left, panel};
  // The log axis: log10(f / fc) from -Decades to +Decades.
  const Axis x{-Decades, Decades, gain.x, gain.w};
  const Axis yGain{GainTop, GainBottom, gain.y, gain.h};
  const Axis yPhase{PhaseTop, PhaseBottom, phase.y, phase.h};

  c.text("RC-фильтр: " + in.title + ", частота среза " + fcText + " Гц", w / 2, 10 * l.scale, 15,
         0.5, 0, true);
  c.text("Амплитудно-частотная характеристика", gain.x + gain.w / 2, gain.y - 8 * l.scale, 13, 0.5,
         1);
  c.text("Фазо-частотная характеристика", phase.x + phase.w / 2, phase.y - 8 * l.scale, 13, 0.5, 1);

  // Decade and in-between grid lines at round frequencies.
  const double lowest = std::log10(fc) - Decades;
  for (int e = static_cast<int>(std::floor(lowest)); e <= std::ceil(lowest + 2 * Decades); ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double u = e + std::log10(m) - std::log10(fc);
      if (u < -Decades || u > Decades) continue;
      for (const Box& b : {gain, phase})
        c.line(x.at(u), b.y, x.at(u), b.y + b.h, Grid, m == 1 ? 1 : 0.5);
      if (m == 1) c.text(FrequencyTick(e), x.at(u), phase.y + phase.h + 6 * l.scale, 11, 0.5, 0);
    }
  }
  GridAndLabels(c, gain, yGain, 0, GainBottom + 5, 10, "");
  GridAndLabels(c, phase, yPhase, PhaseTop, PhaseBottom, 15, "°");
  c.text("Частота", phase.x + phase.w / 2, h - 8 * l.scale, 12, 0.5, 1);
  c.text("Усиление, дБ", 12 * l.scale, gain.y + gain.h / 2, 12, 0.5, 0, false, true);
  c.text("Фаза, град", 12 * l.scale, phase.y + phase.h / 2, 12, 0.5, 0, false, true);

  // The response of the first-order low-pass at f = fc * 10^u.
  std::vector<std::pair<double, double>> g, p;
  const int samples = static_cast<int>(gain.w);
  for (int i = 0; i <= samples; ++i) {
    const double u = -Decades + 2.0 * Decades * i / samples;
    const double ratio = std::pow(10.0, u);
    g.emplace_back(x.at(u), yGain.at(-10 * std::log10(1 + ratio * ratio)));
    p.emplace_back(x.at(u), yPhase.at(-std::atan(ratio) * 180 / std::numbers::pi));
  }
  c.polyline(g, GainCurve, 2 * l.scale);
  c.polyline(p, PhaseCurve, 2 * l.scale);

  // The cut-off: a dashed line through both panels, the -3 dB point and the -45 degree point.
  const double xc = x.at(0);
  c.line(xc, gain.y, xc, phase.y + phase.h, GuideLine, 1, true);
  const double minus3 = -10 * std::log10(2.0);
  c.dot(xc, yGain.at(minus3), MainMark);
  c.dot(xc, yPhase.at(-45), PhaseCurve);
  c.text("−3 дБ: " + fcText + " Гц", xc - 10 * l.scale, yGain.at(minus3) + 8 * l.scale, 12, 1, 0);
  c.text("−45°: " + fcText + " Гц", xc + 10 * l.scale, yPhase.at(-45) + 6 * l.scale, 12, 0, 0);
  c.frame(gain);
  c.frame(phase);
}

void DrawStep(Canvas& c, double w, double h, const PlotInput& in) {
  const Layout l = LayoutFor(w, h);
  const double tau = in.results.tauValue;
  const Box b{l.left, l.top, l.right - l.left, l.bottom - l.top};
  const Axis x{0, StepSpan, b.x, b.w};  // in time constants
  const Axis y{100, 0, b.y, b.h};       // percent

  c.text("RC-фильтр: " + in.title, w / 2, 10 * l.scale, 15, 0.5, 0, true);
  c.text("Заряд конденсатора", b.x + b.w / 2, b.y - 8 * l.scale, 13, 0.5, 1);
  for (int k = 0; k <= StepSpan; ++k) {
    c.line(x.at(k), b.y, x.at(k), b.y + b.h, Grid, 1);
    const std::string label = k == 1   ? ToUtf8(in.results.tau)
                              : k == 3 ? ToUtf8(in.results.tau3)
                                       : RealToText(k * tau);
    c.text(label, x.at(k), b.y + b.h + 6 * l.scale, 11, 0.5, 0);
  }
  GridAndLabels(c, b, y, 100, 0, 10, "");
  c.text("Время, сек", b.x + b.w / 2, h - 8 * l.scale, 12, 0.5, 1);
  c.text("Заряд, %", 12 * l.scale, b.y + b.h / 2, 12, 0.5, 0, false, true);

  std::vector<std::pair<double, double>> curve;
  const int samples = static_cast<int>(b.w);
  for (int i = 0; i <= samples; ++i) {
    const double t = StepSpan * i / samples;
    curve.emplace_back(x.at(t), y.at(100 * (1 - std::exp(-t))));
  }
  c.polyline(curve, GainCurve, 2 * l.scale);

  const struct {
    double k;
    Rgb colour;
    std::string label;
  } marks[] = {{1, MainMark, "τ = " + ToUtf8(in.results.tau) + " сек, 63 %"},
               {3, SecondMark, "3τ = " + ToUtf8(in.results.tau3) + " сек, 95 %"}};
  for (const auto& m : marks) {
    const double px = x.at(m.k), py = y.at(100 * (1 - std::exp(-m.k)));
    c.line(px, py, px, b.y + b.h, GuideLine, 1, true);
    c.line(b.x, py, px, py, GuideLine, 1, true);
    c.dot(px, py, m.colour);
    c.text(m.label, px + 10 * l.scale, py + 8 * l.scale, 12, 0, 0);
  }
  c.frame(b);
}

using Drawing = void (*)(Canvas&, double, double, const PlotInput&);

// Draws onto a white page and writes the file; answers cairo's status.
cairo_status_t Draw(const std::string& file, bool svg, int w, int h, Drawing drawing,
                    const PlotInput& plot) {
  cairo_surface_t* surface = svg ? cairo_svg_surface_create(file.c_str(), w, h)
                                 : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (svg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Canvas canvas(cr, LayoutFor(w, h).scale);
  drawing(canvas, w, h, plot);
  cairo_destroy(cr);
  cairo_status_t status =
      svg ? CAIRO_STATUS_SUCCESS : cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == end;
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto w = ParseCount(text.substr(0, cross)), h = ParseCount(text.substr(cross + 1));
  if (!w || !h || *w < 200 || *w > 4000 || *h < 200 || *h > 4000) return std::nullopt;
  return std::pair{*w, *h};
}

}  // namespace

int RunPlot(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("plot");
  static constexpr OptionRule Options[] = {
      {"--out", 1, "FILE"}, {"--kind", 1, "bode or step"}, {"--size", 1, "WxH"}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, Help, Options, args, parsed, io)) return *code;
  if (parsed.operands.size() != 4) return UsageError(self, "expected R RUNIT C CUNIT", io);
  if (!parsed.has("--out")) return UsageError(self, "missing --out FILE", io);
  const std::string file(parsed.values("--out")[0]);
  const bool svg = EndsWith(file, ".svg");
  if (!svg && !EndsWith(file, ".png")) {
    return UsageError(self, "the name of FILE must end in .svg or .png", io);
  }
  const std::string_view kind = parsed.has("--kind") ? parsed.values("--kind")[0] : "bode";
  if (kind != "bode" && kind != "step") {
    return UsageError(self, "--kind is bode or step, not '" + Echo(kind) + "'", io);
  }
  std::pair<int, int> size{800, 600};
  if (parsed.has("--size")) {
    const auto s = ParseSize(parsed.values("--size")[0]);
    if (!s) return UsageError(self, "--size is WxH, each from 200 to 4000", io);
    size = *s;
  }

  Inputs in;
  if (const std::string problem = ReadInputs(parsed.operands, in); !problem.empty()) {
    io.err << ProgramName << ": " << problem << '\n';
    return ExitFailed;
  }
  PlotInput plot;
  {
    Calculator calculator;
    plot.results = calculator.Compute(in);
  }
  if (plot.results.failed()) {
    io.err << ErrorsText(plot.results);
    return ExitNoResult;
  }
  if (plot.results.tauValue < 0) {
    io.err << ProgramName << ": a negative time constant (" << ToUtf8(plot.results.tau)
           << " сек) has no response to draw\n";
    return ExitFailed;
  }
  plot.title = "R = " + in.resistanceText + " " +
               std::string(UnitName(Kind::Resistance, in.resistanceUnit)) +
               ", C = " + in.capacitanceText + " " +
               std::string(UnitName(Kind::Capacitance, in.capacitanceUnit));

  const auto [w, h] = size;
  const cairo_status_t status = Draw(file, svg, w, h, kind == "bode" ? DrawBode : DrawStep, plot);
  // cairo and fontconfig keep their font caches for the life of the process; let them go so
  // that a leak checker sees only what is ours.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    io.err << ProgramName << ": cannot write '" << Echo(file)
           << "': " << cairo_status_to_string(status) << '\n';
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace rcf::cli
