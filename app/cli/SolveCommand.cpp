// solve: the resistor or capacitor a wanted cut-off frequency needs, and the standard values
// around it or the best standard pairs, each computed by the window's own scheme; with the
// loading of a source and a load and the range the parts' tolerances give.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/Report.h"
#include "design/Circuit.h"
#include "design/ESeries.h"
#include "design/Format.h"
#include "design/Notation.h"
#include "design/Reader.h"
#include "design/Solve.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

using namespace design;

namespace {

constexpr std::string_view Help =
    "Finds the component that gives the cut-off frequency FREQ with the other one given, from\n"
    "the window's formula f = 1 / (2 * 3.14 * R * C), which reads 0.05 % above 1 / (2 pi R C).\n"
    "It prints the exact value, then the nearest values of the series below and above it (a\n"
    "standard value equal to the exact one is both). Every row shows the cut-off the window\n"
    "shows for that pair, computed by the window's own scheme, the same with four significant\n"
    "digits, and its deviation from FREQ.\n\n"
    "With neither --r nor --c it searches pairs of standard values and lists the five best\n"
    "R * C products, one row each, smallest deviation first. Each product is shown as the pair\n"
    "a designer would build: R from 1 kOhm to 100 kOhm (see --r-range) and C from 100 pF, R\n"
    "nearest the middle of its range on a log scale; where no scaling of the product fits,\n"
    "the nearest is shown and marked with '*'.\n\n"
    "Options:\n"
    "  --f FREQ            the wanted cut-off frequency in Hz: 1000, 1k, 2.5kHz (required)\n"
    "  --r R [RUNIT]       the resistance you have; solve for C\n"
    "  --c C [CUNIT]       the capacitance you have; solve for R\n"
    "  --r-series NAME     the resistor's series (default E24)\n"
    "  --c-series NAME     the capacitor's series (default E12)\n"
    "  --series NAME       both series: E6, E12, E24, E48, E96 or E192 (IEC 60063)\n"
    "  --r-range LOW HIGH  the resistors the pair search prefers (default 1k 100k)\n"
    "  --tol-r P           the resistor's tolerance in percent: adds the cut-off's range\n"
    "  --tol-c P           the capacitor's tolerance in percent\n"
    "  --source R [RUNIT]  the driving source's resistance, in series with R\n"
    "  --load R [RUNIT]    a load resistance across C: the loaded cut-off and the DC gain;\n"
    "                      with --c, solves for the R that still gives FREQ\n"
    "  --json              print one JSON object instead (rcfilter-cli.schema.json):\n"
    "                      \"frequency\", \"series\", and either \"given\", \"exact\", \"below\"\n"
    "                      and \"above\", or \"pairs\"; a failure prints {\"error\": {\"kind\",\n"
    "                      \"message\"}}\n"
    "  -h, --help          show this help\n\n"
    "Values are written as the window's boxes take them with a unit of its lists (4.7 kohm,\n"
    "100 нФ) or in engineering notation: 4k7, 4.7k, 100n, 2u2, 1M, 10R, with or without a unit\n"
    "(kΩ, Ohm, µF, uF, in any case). A resistor's lone 'm' is refused: milli or mega? FREQ\n"
    "must lie from 0.001 to 1000000000 Гц, R (given or found) from 0.001 Ом to 1000 МОм, C\n"
    "from 0.001 пФ to 1000000 мкФ.\n\n"
    "Exit status: 0 success; 1 the window cannot compute the exact value's pair (its error box\n"
    "text goes to standard error); 2 an argument is not valid UTF-8, a value is not a positive\n"
    "number, is out of range or has an unknown unit, the series is unknown, or no R gives FREQ\n"
    "under the load; 64 wrong usage; 74 standard output could not be written.\n";

constexpr std::string_view RangeR = "0.001 Ом to 1000 МОм";
constexpr std::string_view RangeC = "0.001 пФ to 1000000 мкФ";
constexpr std::string_view RangeF = "0.001 to 1000000000 Гц";

bool TakesUnit(std::string_view arg) { return !IsOption(arg, false); }

// Every value solve takes, through the one reader: a component of the kind, or without a kind a
// frequency (its value in hertz); else the message that says what is wrong.
std::variant<Component, std::string> ReadValue(std::optional<Kind> kind,
                                               std::span<const std::string_view> words,
                                               std::string_view what) {
  if (!kind) {
    auto f = design::ReadFrequency(words);
    if (auto* e = std::get_if<design::ValueError>(&f)) return e->message;
    return Component{std::string(words[0]), 0, std::get<double>(f)};
  }
  auto read = design::ReadComponent(*kind, words, what);
  if (auto* e = std::get_if<design::ValueError>(&read)) return e->message;
  return std::get<design::Reading>(read).component;
}

std::string Shown(Kind kind, const Component& c) {
  return c.text + " " + std::string(UnitName(kind, c.unit));
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// What the rows show beyond the window's own results.
struct Extras {
  Loading loading;
  bool loaded = false;
  long double tolR = 0, tolC = 0;
  bool tolerance = false;
};

// A row with what the loading and the tolerances make of it.
struct Listed {
  Row row;
  bool preferred = true;
  long double loadedFrequency = 0, gain = 1;
  Band band;
  double deviation = 0;  // of the loaded cut-off when loaded, else of the window's
};

Listed Complete(const Row& row, bool preferred, double target, const Extras& x) {
  Listed s{row, preferred, 0, 1, {}, row.error};
  if (x.loaded) {
    s.loadedFrequency = Cutoff(row.r.value, row.c.value, x.loading);
    s.gain = DcGain(row.r.value, x.loading);
    s.deviation = static_cast<double>((s.loadedFrequency - target) / target);
  }
  if (x.tolerance) s.band = ToleranceBand(row.r.value, row.c.value, x.tolR, x.tolC, x.loading);
  return s;
}

Json RowJson(const Listed& s, const Extras& x, bool pair) {
  Json j = {{"r", ComponentJson(Kind::Resistance, s.row.r)},
            {"c", ComponentJson(Kind::Capacitance, s.row.c)}};
  j.update(ResultsJson(s.row.results));
  j["deviation"] = s.row.results.failed() ? Json(nullptr) : Json(s.deviation);
  if (x.loaded) j["loaded"] = LoadingJson(s.loadedFrequency, s.gain);
  if (x.tolerance) j["band"] = BandJson(s.band);
  if (pair) j["preferred"] = s.preferred;
  return j;
}

// Columns separated by two blanks at least; numbers right-aligned.
void PrintTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& right) {
  std::vector<std::size_t> widths(right.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], Characters(row[i]));
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string pad(widths[i] - Characters(row[i]), ' ');
      line += (i == 0 ? "" : "  ") + (right[i] ? pad + row[i] : row[i] + pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

void PrintRows(std::ostream& out, const std::vector<std::string>& labels,
               const std::vector<Listed>& rows, bool showR, bool showC, const Extras& x,
               bool marks) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> head = {""};
  std::vector<bool> right = {false};
  const auto column = [&](std::string name, bool r) {
    head.push_back(std::move(name));
    right.push_back(r);
  };
  if (showR) column("R", false);
  if (showC) column("C", false);
  column("f, Гц", true);
  column("f", true);
  if (x.loaded) {
    column("f loaded", true);
    column("DC gain", true);
  }
  if (x.tolerance) column("f over tolerances", false);
  column("deviation", true);
  if (marks) column("", false);
  table.push_back(head);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Listed& s = rows[i];
    std::vector<std::string> cells = {labels[i]};
    if (showR) cells.push_back(Shown(Kind::Resistance, s.row.r));
    if (showC) cells.push_back(Shown(Kind::Capacitance, s.row.c));
    const bool failed = s.row.results.failed();
    cells.push_back(failed ? "-" : Trimmed(ToUtf8(s.row.results.frequency)));
    cells.push_back(failed ? "-" : Engineering(s.row.results.frequencyValue, "Гц"));
    if (x.loaded) {
      cells.push_back(Engineering(static_cast<double>(s.loadedFrequency), "Гц"));
      char gain[32];
      std::snprintf(gain, sizeof gain, "%.4Lf", s.gain);
      cells.push_back(gain);
    }
    if (x.tolerance) {
      cells.push_back(Engineering(static_cast<double>(s.band.low), "Гц") + " … " +
                      Engineering(static_cast<double>(s.band.high), "Гц"));
    }
    cells.push_back(failed ? "-" : Percent(s.deviation));
    if (marks) cells.push_back(s.preferred ? "" : "*");
    table.push_back(std::move(cells));
  }
  PrintTable(out, table, right);
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("solve");
  static constexpr OptionRule Options[] = {{"--f", 1, "FREQ", &TakesUnit},
                                           {"--r", 1, "R", &TakesUnit},
                                           {"--c", 1, "C", &TakesUnit},
                                           {"--series", 1, "a series name"},
                                           {"--r-series", 1, "a series name"},
                                           {"--c-series", 1, "a series name"},
                                           {"--r-range", 2, "LOW and HIGH"},
                                           {"--tol-r", 1, "a percentage"},
                                           {"--tol-c", 1, "a percentage"},
                                           {"--source", 1, "R", &TakesUnit},
                                           {"--load", 1, "R", &TakesUnit},
                                           {"--json", 0, ""}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, Help, Options, args, parsed, io)) return *code;
  if (!parsed.operands.empty()) {
    return UsageError(self, "unexpected argument '" + Echo(parsed.operands[0]) + "'", io);
  }
  if (!parsed.has("--f")) return UsageError(self, "missing --f FREQ", io);
  if (parsed.has("--r") && parsed.has("--c")) {
    return UsageError(self, "give --r or --c, not both", io);
  }
  const bool search = !parsed.has("--r") && !parsed.has("--c");
  if (search && (parsed.has("--source") || parsed.has("--load"))) {
    return UsageError(self, "--source and --load need --r or --c", io);
  }
  if (!search && parsed.has("--r-range")) {
    return UsageError(self, "--r-range is for the pair search, without --r and --c", io);
  }
  const auto fail = [&](const std::string& problem) {
    return Fail(io, "input", problem, ExitFailed);
  };

  const std::string_view freqText = parsed.values("--f")[0];
  const auto readF = ReadValue(std::nullopt, parsed.values("--f"), "frequency");
  if (const auto* problem = std::get_if<std::string>(&readF)) return fail(*problem);
  const double frequency = std::get<Component>(readF).value;
  if (!(frequency > 0) || !InRange(frequency, MinF, MaxF)) {
    return fail("frequency: out of range (" + std::string(RangeF) + "): '" + Echo(freqText) + "'");
  }

  const auto seriesNamed = [&](std::string_view option, std::string_view fallback) {
    if (parsed.has(option)) return parsed.values(option)[0];
    return parsed.has("--series") ? parsed.values("--series")[0] : fallback;
  };
  const std::string_view rName = seriesNamed("--r-series", "E24");
  const std::string_view cName = seriesNamed("--c-series", "E12");
  const auto rSeries = SeriesNamed(rName), cSeries = SeriesNamed(cName);
  for (const auto& [series, name] : {std::pair{rSeries, rName}, {cSeries, cName}}) {
    if (!series) return fail("unknown series '" + Echo(name) + "' (E6 E12 E24 E48 E96 E192)");
  }

  // A component of an option, positive and in its range.
  const auto readPart = [&](Kind kind, std::string_view option, bool zeroAllowed,
                            Component& out) -> std::string {
    const bool isR = kind == Kind::Resistance;
    const std::string what = isR ? "resistance" : "capacitance";
    const auto values = parsed.values(option);
    auto read = ReadValue(kind, values, what);
    if (auto* problem = std::get_if<std::string>(&read)) return *problem;
    out = std::get<Component>(read);
    std::string shown = Echo(values[0]);
    if (values.size() > 1) shown += " " + Echo(values[1]);
    const bool zero = zeroAllowed && out.value == 0;
    if (!zero && !InRange(out.value, isR ? MinR : MinC, isR ? MaxR : MaxC)) {
      return what + ": out of range (" + std::string(isR ? RangeR : RangeC) + "): '" + shown + "'";
    }
    return {};
  };

  Extras x;
  Json out = {{"frequency", frequency},
              {"series", {{"r", std::string(rSeries->name)}, {"c", std::string(cSeries->name)}}}};
  for (const auto& [option, field] : {std::pair{"--tol-r", &x.tolR}, {"--tol-c", &x.tolC}}) {
    if (!parsed.has(option)) continue;
    const auto p = design::ReadPercent(parsed.values(option)[0]);
    if (!p) {
      return fail(std::string(option) + ": not a percentage from 0 to 50: '" +
                  Echo(parsed.values(option)[0]) + "'");
    }
    *field = *p;
    x.tolerance = true;
  }
  if (x.tolerance) {
    out["tolerance"] = {{"r", static_cast<double>(x.tolR)}, {"c", static_cast<double>(x.tolC)}};
  }
  Component source, load;
  if (parsed.has("--source")) {
    if (auto p = readPart(Kind::Resistance, "--source", true, source); !p.empty()) {
      return fail("source " + p);
    }
    x.loading.source = source.value;
    x.loaded = true;
  }
  if (parsed.has("--load")) {
    if (auto p = readPart(Kind::Resistance, "--load", false, load); !p.empty()) {
      return fail("load " + p);
    }
    x.loading.load = load.value;
    x.loaded = true;
  }
  if (x.loaded) {
    out["loading"] = {
        {"source", parsed.has("--source") ? ComponentJson(Kind::Resistance, source) : Json()},
        {"load", parsed.has("--load") ? ComponentJson(Kind::Resistance, load) : Json()}};
  }

  Calculator calculator;
  if (search) {
    PairSearch s{*rSeries, *cSeries};
    if (parsed.has("--r-range")) {
      Component low, high;
      const auto values = parsed.values("--r-range");
      for (const auto& [word, part] : {std::pair{values[0], &low}, {values[1], &high}}) {
        auto read = ReadValue(Kind::Resistance, std::span(&word, 1), "resistance");
        if (auto* problem = std::get_if<std::string>(&read)) return fail("--r-range: " + *problem);
        *part = std::get<Component>(read);
      }
      if (!(low.value > 0) || !(low.value < high.value) || !InRange(low.value, MinR, MaxR) ||
          !InRange(high.value, MinR, MaxR)) {
        return fail("--r-range: LOW must be positive and below HIGH, both from " +
                    std::string(RangeR));
      }
      s.rLow = low.value;
      s.rHigh = high.value;
    }
    std::vector<Listed> rows;
    bool anyOutside = false;
    for (const Pair& p : SearchPairs(calculator, frequency, s)) {
      rows.push_back(Complete(p.row, p.preferred, frequency, x));
      anyOutside = anyOutside || !p.preferred;
    }
    if (io.json) {
      out["pairs"] = Json::array();
      for (const Listed& row : rows) out["pairs"].push_back(RowJson(row, x, true));
      io.out << out.dump(2) << '\n';
      return ExitOk;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= rows.size(); ++i) labels.push_back(std::to_string(i));
    io.out << "Best pairs for " << Engineering(frequency, "Гц") << " (R " << rSeries->name << ", C "
           << cSeries->name << "):\n";
    PrintRows(io.out, labels, rows, true, true, x, anyOutside);
    if (anyOutside) {
      io.out << "* no scaling of this R * C has R from "
             << Engineering(static_cast<double>(s.rLow), "Ом") << " to "
             << Engineering(static_cast<double>(s.rHigh), "Ом")
             << " and C from 100.0 пФ: the nearest is shown\n";
    }
    return ExitOk;
  }

  const Kind givenKind = parsed.has("--r") ? Kind::Resistance : Kind::Capacitance;
  const bool foundR = givenKind == Kind::Capacitance;
  const Kind found = foundR ? Kind::Resistance : Kind::Capacitance;
  Component given;
  if (auto p = readPart(givenKind, foundR ? "--c" : "--r", false, given); !p.empty()) {
    return fail(p);
  }
  // The given part as the window reads its text, for the exact answer.
  const long double givenValue = given.value;
  long double exact = 0;
  if (foundR) {
    const auto r = ResistanceFor(frequency, givenValue, x.loading);
    if (!r) {
      return fail("no resistance gives " + Engineering(frequency, "Гц") + " with C = " +
                  Shown(Kind::Capacitance, given) + " under this loading: C must see " +
                  Engineering(static_cast<double>(Partner(frequency, givenValue)), "Ом") +
                  ", more than the source leaves or the load allows");
    }
    exact = *r;
  } else {
    exact = CapacitanceFor(frequency, givenValue, x.loading);
  }
  if (!InRange(exact, foundR ? MinR : MinC, foundR ? MaxR : MaxC)) {
    const int unit = UnitFor(found, exact);
    return fail(std::string(foundR ? "the resistance" : "the capacitance") + " needed, " +
                RealToText(static_cast<double>(ScaleDown(exact, UnitExponent(found, unit)))) + " " +
                std::string(UnitName(found, unit)) + ", is out of range (" +
                std::string(foundR ? RangeR : RangeC) + ")");
  }
  const ESeries& series = foundR ? *rSeries : *cSeries;
  const auto [below, above] = Neighbours(series, exact);
  std::vector<Listed> rows;
  for (const Component& c :
       {ExactComponent(found, exact), ComponentOf(found, below), ComponentOf(found, above)}) {
    const Component& r = foundR ? c : given;
    const Component& cap = foundR ? given : c;
    rows.push_back(Complete(Evaluate(calculator, r, cap, frequency), true, frequency, x));
  }
  const Results& first = rows[0].row.results;
  const int status = first.failed() ? ExitNoResult : ExitOk;
  io.err << ErrorsText(first);
  if (io.json) {
    out["given"] = ComponentJson(givenKind, given);
    out["exact"] = RowJson(rows[0], x, false);
    out["below"] = RowJson(rows[1], x, false);
    out["above"] = RowJson(rows[2], x, false);
    io.out << out.dump(2) << '\n';
    return status;
  }
  io.out << (foundR ? "R" : "C") << " for " << Engineering(frequency, "Гц") << " with "
         << (foundR ? "C = " : "R = ") << Shown(givenKind, given);
  if (x.loaded) {
    if (parsed.has("--source")) io.out << ", source " << Shown(Kind::Resistance, source);
    if (parsed.has("--load")) io.out << ", load " << Shown(Kind::Resistance, load);
  }
  io.out << ":\n";
  const std::string name(series.name);
  PrintRows(io.out, {"exact", name + " below", name + " above"}, rows, foundR, !foundR, x, false);
  return status;
}

}  // namespace rcf::cli
