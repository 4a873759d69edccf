// plot: the filter's Bode plot or its step response for a pair, as a figure written as SVG (by our
// own writer, everywhere) or PNG (painted with cairo where the build has it); the cut-off and the
// time constants come from the window's own scheme.
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/Report.h"
#include "design/Figure.h"
#include "design/Format.h"
#include "design/OutputFile.h"
#include "design/Png.h"
#include "design/Reader.h"
#include "design/Response.h"
#include "platform/Cp1251.h"
#include "platform/Svg.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

namespace {

constexpr std::string_view Help =
    "Draws the response of the filter with resistance R and capacitance C into FILE: SVG when\n"
    "its name ends in .svg, PNG when it ends in .png. R and C are written as in calc (a number\n"
    "and a unit of the window's lists: 4.7 kohm 100 nf) or in engineering notation with a\n"
    "prefix or a unit: 4k7 100n, 4.7kΩ 100nF, R47 n47. The cut-off is the window's\n"
    "f = 1 / (2 * 3.14 * R * C), 0.05 % above 1 / (2 pi R C); the subtitle says so.\n\n"
    "Options:\n"
    "  --out FILE         the file to write (required); it is written whole or not at all:\n"
    "                     a failed write leaves an existing FILE as it was\n"
    "  --kind KIND        bode (default): gain in dB (+5 to -65) and phase in degrees against\n"
    "                     frequency on a log axis, three decades either side of the cut-off,\n"
    "                     the cut-off marked with the window's frequency text;\n"
    "                     step: the response to a step from 0 to 5 tau, tau, 3 tau and 5 tau\n"
    "                     marked\n"
    "  --filter FILTER    low (default): the output across C, a low-pass (phase 0 to -90,\n"
    "                     the capacitor's charge); high: the output across R, a high-pass\n"
    "                     (phase +90 to 0, the voltage across the resistor decaying)\n"
    "  --size WxH         the picture's size in pixels, each from 200 to 4000 (default 800x600)\n"
    "  --tol-r P          the resistor's and the capacitor's tolerances in percent (0 to 50):\n"
    "  --tol-c P          the region between the responses at the corners of the parts'\n"
    "                     ranges is shaded, and the Bode plot marks the cut-off's range at the\n"
    "                     foot of its panels\n"
    "  --source R [RUNIT] the driving source's resistance and a load across the output, as\n"
    "  --load R [RUNIT]   calc takes them: the loaded response, around the loaded cut-off and\n"
    "                     time constant, with its DC (low) or pass-band (high) gain in dB in\n"
    "                     the subtitle\n"
    "  --                 end of the options\n"
    "  -h, --help         show this help\n\n"
    "Texts in the SVG are text, which can be searched, selected and read aloud.\n\n"
    "Exit status: 0 written; 1 the window cannot compute the pair (its error box text goes to\n"
    "standard error); 2 an argument is not valid UTF-8, a value has no unit, is not a number,\n"
    "is out of range or is ambiguous, the time constant is negative, FILE cannot be written,\n"
    "or PNG is unavailable in this build; 64 wrong usage.\n";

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
  static constexpr OptionRule Options[] = {{"--out", 1, "FILE"},
                                           {"--kind", 1, "bode or step"},
                                           {"--filter", 1, "low or high"},
                                           {"--size", 1, "WxH"},
                                           {"--tol-r", 1, "a percentage"},
                                           {"--tol-c", 1, "a percentage"},
                                           {"--source", 1, "R", &TakesResistanceUnit},
                                           {"--load", 1, "R", &TakesResistanceUnit}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, Help, Options, args, parsed, io)) return *code;
  if (parsed.operands.size() < 2 || parsed.operands.size() > 4) {
    return UsageError(self, "expected R [RUNIT] C [CUNIT]", io);
  }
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
  design::FilterKind filter = design::FilterKind::LowPass;
  if (const auto problem = ReadFilter(parsed, filter)) return UsageError(self, *problem, io);
  std::pair<int, int> size{800, 600};
  if (parsed.has("--size")) {
    const auto s = ParseSize(parsed.values("--size")[0]);
    if (!s) return UsageError(self, "--size is WxH, each from 200 to 4000", io);
    size = *s;
  }

  Inputs in;
  if (const std::string problem = ReadInputs(parsed.operands, in); !problem.empty()) {
    return Fail(io, "input", problem, ExitFailed);
  }
  design::Loading loading;
  loading.filter = filter;
  if (const auto problem = ReadLoading(parsed, loading)) {
    return Fail(io, "input", *problem, ExitFailed);
  }
  const bool loaded = parsed.has("--source") || parsed.has("--load");
  Tolerances tolerances;
  if (const auto problem = ReadTolerances(parsed, tolerances)) {
    return Fail(io, "input", *problem, ExitFailed);
  }
  const bool tolerance = tolerances.given;
  Results results;
  {
    Calculator calculator;
    results = calculator.Compute(in);
  }
  if (results.failed()) {
    io.err << ErrorsText(results);
    return ExitNoResult;
  }
  if (results.tauValue < 0) {
    io.err << ProgramName << ": a negative time constant (" << ToUtf8(results.tau)
           << " сек) has no response to draw\n";
    return ExitFailed;
  }
  design::PlotInput plot;
  plot.title = "R = " + in.resistanceText + " " +
               std::string(UnitName(Kind::Resistance, in.resistanceUnit)) +
               ", C = " + in.capacitanceText + " " +
               std::string(UnitName(Kind::Capacitance, in.capacitanceUnit));
  plot.frequencyText = design::Trimmed(ToUtf8(results.frequency));
  plot.tauText = ToUtf8(results.tau);
  plot.tau3Text = ToUtf8(results.tau3);
  plot.frequency = results.frequencyValue;
  plot.tau = results.tauValue;
  plot.filter = loading.filter;
  if (loaded && results.tauValue > 0) {
    try {
      design::LoadPlot(plot, in.resistanceValue, in.capacitanceValue, loading);
    } catch (const FloatFailure&) {
      return Fail(io, "input",
                  "the loaded filter is beyond the numbers the tool computes with for these values",
                  ExitFailed);
    }
  }
  if (tolerance && results.tauValue > 0) {
    try {
      design::SpreadPlot(plot, in.resistanceValue, in.capacitanceValue, loading, tolerances.r,
                         tolerances.c);
    } catch (const FloatFailure&) {
      return Fail(io, "input",
                  "the tolerances' corners are beyond the numbers the tool computes with for these "
                  "values",
                  ExitFailed);
    }
  }
  const auto [w, h] = size;
  const platform::Picture figure =
      kind == "bode" ? design::BodeFigure(plot, w, h) : design::StepFigure(plot, w, h);
  std::string bytes;
  if (svg) {
    bytes = platform::SvgDocument(figure);
  } else {
    // The tool exits after this one picture; nothing else of it uses cairo or fontconfig.
    design::ReleasePngCachesAtExit();
    auto png = design::PngBytes(figure);
    if (auto* failure = std::get_if<design::PngFailure>(&png)) {
      io.err << ProgramName << ": cannot draw '" << Echo(file) << "': " << failure->message << '\n';
      return ExitFailed;
    }
    bytes = std::move(std::get<std::string>(png));
  }
  if (const std::string problem = design::WriteWholeFile(file, bytes); !problem.empty()) {
    io.err << ProgramName << ": cannot write '" << Echo(file) << "': " << problem << '\n';
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace rcf::cli
