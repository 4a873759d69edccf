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
#include "design/Parts.h"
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
    "It prints the exact value (the window's own arithmetic turned round, in as many digits as\n"
    "it has), then the nearest values of the series below and above it (a standard value equal\n"
    "to the exact one is both). Every row shows the cut-off the window shows for that pair,\n"
    "computed by the window's own scheme, the same with four significant digits (rounded half\n"
    "away from zero, as the heading's), and its deviation from FREQ.\n\n"
    "With neither --r nor --c it searches pairs of standard values and lists the five best\n"
    "R * C products, one row each, smallest deviation first. Each product is shown as the pair\n"
    "a designer would build: R from 1 kOhm to 100 kOhm (see --r-range) and C from 100 pF, R\n"
    "nearest the middle of its range on a log scale; where no scaling of the product fits,\n"
    "the nearest is shown and marked with '*'. Without --c-type it takes no electrolytic\n"
    "capacitor (above 10 uF) while R up to 1 MOhm avoids one; rows that still need one are\n"
    "marked 'e'. A combined part goes to the window as its combined value, which its row\n"
    "shows after '='. Under --source or --load the cut-off is the loaded one and a product's\n"
    "scalings differ: each capacitor of the series is tried with the resistors either side of\n"
    "the one the loading needs, and each product is shown in its preferred form nearest FREQ;\n"
    "pairs outside the preferred ranges ('*') only fill the list.\n\n"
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
    "  --load R [RUNIT]    a load resistance across the output: the loaded cut-off and the\n"
    "                      DC gain; with --c, solves for the R that still gives FREQ; alone,\n"
    "                      the pair search uses the loaded cut-off (formulas: calc --help)\n"
    "  --filter FILTER     low (default) or high: which filter the loading is of; the\n"
    "                      window's cut-off is the same for both\n"
    "  --r-type NAME       the resistor's type, its series, tolerance and values at once:\n"
    "                      thick (E24, 5 %, 1 Ohm-10 MOhm), metal (E96, 1 %, 10 Ohm-1 MOhm),\n"
    "                      precision (E192, 0.1 %, 10 Ohm-1 MOhm)\n"
    "  --c-type NAME       the capacitor's type: x7r (E6, 10 %, 100 pF-10 uF), c0g (E12, 5 %,\n"
    "                      1 pF-100 nF), film (E12, 5 %, 1 nF-10 uF), c0g1 (E24, 1 %,\n"
    "                      10 pF-10 nF), pp1 (E24, 1 %, 1 nF-1 uF), electrolytic (E6, 20 %,\n"
    "                      1 uF-10 mF); the pair search keeps each part inside its type's values\n"
    "  --within P          every R type with every C type whose best pair keeps the cut-off\n"
    "                      within P % of FREQ at all four corners of the tolerances, cheapest\n"
    "                      first, then by the worst case; none: the closest, exit 1\n"
    "  --r-combine         R may be two values of its series in series or parallel: a row\n"
    "                      \"combination\" after \"above\", or combined pairs in the pair search\n"
    "  --c-combine         C may be two values of its series in parallel\n"
    "  --json              print one JSON object instead (rcfilter-cli.schema.json):\n"
    "                      \"frequency\", \"series\", and either \"given\", \"exact\", \"below\"\n"
    "                      and \"above\", or \"pairs\"; a failure prints {\"error\": {\"kind\",\n"
    "                      \"message\"}}\n"
    "  -h, --help          show this help\n\n"
    "Values are written as the window's boxes take them with a unit of its lists (4.7 kohm,\n"
    "100 нФ) or in engineering notation: 4k7, 4.7k, R47, 100n, n47, 2u2, 1M, 10R, with a prefix\n"
    "or a unit (kΩ, Ohm, µF, uF, in any case). A resistor's lone 'm' is refused: milli or mega?"
    " FREQ\n"
    "must lie from 0.001 to 1000000000 Гц, R (given or found) from 0.001 Ом to 1000 МОм, C\n"
    "from 0.001 пФ to 1000000 мкФ.\n\n"
    "Exit status: 0 success; 1 the window cannot compute the exact value's pair (its error box\n"
    "text goes to standard error), or no design keeps the tolerance of --within; 2 an argument\n"
    "is not valid UTF-8, a value has no unit, is not a number, is out of range or ambiguous,\n"
    "the series or a type is unknown, or no R gives FREQ under the load (the message says what C\n"
    "must see and what the loading lets it see); 64 wrong usage; 70 an internal error; 74 an\n"
    "input or output error.\n";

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

std::string Shown(Kind kind, const Component& c) { return ComponentText(kind, c); }

// A part as a row shows it; the terminal reads UTF-8, which has the sign for parallel.
std::string Shown(Kind kind, const Component& c, const Combined& parts) {
  return PartText(kind, c, parts, "∥");
}

Json PartJson(Kind kind, const Component& c, const Combined& parts) {
  Json j = ComponentJson(kind, c);
  if (parts.join == Join::None) return j;
  j["parts"] = {ComponentJson(kind, parts.first), ComponentJson(kind, parts.second)};
  j["join"] = parts.join == Join::Series ? "series" : "parallel";
  return j;
}

// The marks of a row of the pair search: '*' outside the preferred ranges, 'e' electrolytic.
std::string Marks(const Row& row) {
  std::string m = row.preferred ? "" : "*";
  if (row.electrolytic) m += m.empty() ? "e" : " e";
  return m;
}

// What the notes under a table say of a type that drifts.
void DriftNotes(std::ostream& out, bool x7r, bool electrolytic) {
  if (x7r) {
    out << "note: X7R ceramic loses capacitance with DC voltage and moves with temperature (±15 %"
           " over its range): the cut-off moves beyond its tolerance\n";
  }
  if (electrolytic) {
    out << "note: an aluminium electrolytic capacitor is polar, leaks, and drifts with temperature"
           " and age: not for a signal filter's accuracy\n";
  }
}

Json RowJson(const Question& q, const Row& row) {
  Json j = {{"r", PartJson(Kind::Resistance, row.r, row.rParts)},
            {"c", PartJson(Kind::Capacitance, row.c, row.cParts)}};
  j.update(ResultsJson(row.results));
  j["deviation"] = row.failed() ? Json(nullptr) : Json(row.deviation);
  if (q.loaded) j["loaded"] = LoadingJson(row.loadedFrequency, row.gain);
  if (q.tolerance) j["band"] = {{"low", row.bandLow}, {"high", row.bandHigh}};
  if (row.role == Row::Role::Pair) {
    j["preferred"] = row.preferred;
    if (row.electrolytic) j["electrolytic"] = true;
  }
  return j;
}

// The answer's rows as a table under a header line; labels name the rows.
void PrintRows(std::ostream& out, const Question& q, const Answer& a,
               const std::vector<std::string>& labels) {
  const bool pairs = a.searched();
  const bool showR = pairs || a.found == Kind::Resistance;
  const bool showC = pairs || a.found == Kind::Capacitance;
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
  if (q.loaded) {
    column("f loaded", true);
    column(q.loading.filter == design::FilterKind::HighPass ? "pass-band gain" : "DC gain", true);
  }
  if (q.tolerance) column(q.loaded ? "f loaded, over tolerances" : "f over tolerances", false);
  column("deviation", true);
  const bool marked = pairs && std::any_of(a.rows.begin(), a.rows.end(),
                                           [](const Row& r) { return !Marks(r).empty(); });
  if (marked) column("", false);
  std::vector<std::vector<std::string>> table = {head};
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const Row& row = a.rows[i];
    std::vector<std::string> cells = {labels[i]};
    if (showR) cells.push_back(Shown(Kind::Resistance, row.r, row.rParts));
    if (showC) cells.push_back(Shown(Kind::Capacitance, row.c, row.cParts));
    cells.push_back(row.failed() ? "-" : Trimmed(ToUtf8(row.results.frequency)));
    cells.push_back(row.failed() ? "-" : row.frequency4);
    if (q.loaded) {
      cells.push_back(row.loadedFrequency4);
      cells.push_back(row.gainText);
    }
    if (q.tolerance) cells.push_back(row.bandText);
    cells.push_back(row.failed() ? "-" : row.deviationText);
    if (marked) cells.push_back(Marks(row));
    table.push_back(std::move(cells));
  }
  for (const std::string& line : Columns(table, right)) out << line << '\n';
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("solve");
  static constexpr OptionRule Options[] = {{"--f", 1, "FREQ", &TakesUnit},
                                           {"--r", 1, "R", &TakesUnit},
                                           {"--c", 1, "C", &TakesUnit},
                                           {"--filter", 1, "low or high"},
                                           {"--series", 1, "a series name"},
                                           {"--r-series", 1, "a series name"},
                                           {"--c-series", 1, "a series name"},
                                           {"--r-range", 2, "LOW and HIGH"},
                                           {"--tol-r", 1, "a percentage"},
                                           {"--tol-c", 1, "a percentage"},
                                           {"--source", 1, "R", &TakesUnit},
                                           {"--load", 1, "R", &TakesUnit},
                                           {"--r-type", 1, "a type name"},
                                           {"--c-type", 1, "a type name"},
                                           {"--within", 1, "a percentage"},
                                           {"--r-combine", 0, ""},
                                           {"--c-combine", 0, ""},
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
  const bool within = parsed.has("--within");
  if (!search && parsed.has("--r-range")) {
    return UsageError(self, "--r-range is for the pair search, without --r and --c", io);
  }
  for (const auto& [type, series, tol] :
       {std::tuple{"--r-type", "--r-series", "--tol-r"}, {"--c-type", "--c-series", "--tol-c"}}) {
    if (parsed.has(type) && (parsed.has(series) || parsed.has(tol))) {
      return UsageError(
          self,
          std::string(type) + " sets the series and tolerance: drop " + series + " and " + tol, io);
    }
  }
  if (within && (parsed.has("--r-type") || parsed.has("--c-type") || parsed.has("--r-combine") ||
                 parsed.has("--c-combine"))) {
    return UsageError(self, "--within tries every type itself, of single parts", io);
  }
  if (parsed.has("--r") && (parsed.has("--r-type") || parsed.has("--r-combine"))) {
    return UsageError(self, "--r-type and --r-combine are for a resistor to be found", io);
  }
  if (parsed.has("--c") && (parsed.has("--c-type") || parsed.has("--c-combine"))) {
    return UsageError(self, "--c-type and --c-combine are for a capacitor to be found", io);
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
  std::optional<PartType> rType, cType;
  for (const auto& [option, kind, type] : {std::tuple{"--r-type", Kind::Resistance, &rType},
                                           {"--c-type", Kind::Capacitance, &cType}}) {
    if (!parsed.has(option)) continue;
    const std::string_view name = parsed.values(option)[0];
    *type = PartTypeNamed(name);
    if (!*type || (*type)->kind != kind) {
      std::string names;
      for (const PartType& t : AllPartTypes()) {
        if (t.kind == kind) names += (names.empty() ? "" : " ") + std::string(t.name);
      }
      return fail(std::string(option) + ": unknown type '" + Echo(name) + "' (" + names + ")");
    }
  }
  Question q;
  q.rType = rType;
  q.cType = cType;
  // A part of a type takes the type's series, whatever --series says.
  for (const auto& [type, option, fallback, series] :
       {std::tuple{&rType, "--r-series", "E24", &q.rSeries},
        {&cType, "--c-series", "E12", &q.cSeries}}) {
    if (*type) continue;
    const std::string_view name = seriesNamed(option, fallback);
    const auto named = SeriesNamed(name);
    if (!named) return fail("unknown series '" + Echo(name) + "' (E6 E12 E24 E48 E96 E192)");
    *series = *named;
  }

  q.frequency = frequency;
  Tolerances tolerances;
  if (const auto problem = ReadTolerances(parsed, tolerances)) return fail(*problem);
  q.tolR = tolerances.r;
  q.tolC = tolerances.c;
  q.tolerance = tolerances.given;
  q.rCombine = parsed.has("--r-combine");
  q.cCombine = parsed.has("--c-combine");
  ApplyPartTypes(q);
  Json out = {{"frequency", frequency},
              {"series", {{"r", std::string(q.rSeries.name)}, {"c", std::string(q.cSeries.name)}}}};
  if (rType || cType) {
    out["types"] = {{"r", rType ? Json(std::string(rType->name)) : Json()},
                    {"c", cType ? Json(std::string(cType->name)) : Json()}};
  }
  if (within) {
    const auto p = design::ReadPercent(parsed.values("--within")[0]);
    if (!p || !(*p > 0)) {
      return fail("--within: not a percentage above 0 and under 50: '" +
                  Echo(parsed.values("--within")[0]) + "'");
    }
    q.within = *p;
    out["within"] = static_cast<double>(*p);
  }
  if (q.tolerance) {
    out["tolerance"] = {{"r", static_cast<double>(q.tolR)}, {"c", static_cast<double>(q.tolC)}};
  }
  // The window's cut-off is the same for both; a loading is not.
  if (const auto problem = ReadFilter(parsed, q.loading.filter)) {
    return UsageError(self, *problem, io);
  }
  Component source, load;
  if (const auto problem = ReadLoading(parsed, q.loading, &source, &load)) return fail(*problem);
  // The solver is handed the source and the load as doubles, as it has every part of its rows.
  if (parsed.has("--source")) q.loading.source = source.value;
  if (parsed.has("--load")) q.loading.load = load.value;
  const bool loadingGiven = parsed.has("--source") || parsed.has("--load");
  if (loadingGiven) {
    out["loading"] = {
        {"source", parsed.has("--source") ? ComponentJson(Kind::Resistance, source) : Json()},
        {"load", parsed.has("--load") ? ComponentJson(Kind::Resistance, load) : Json()}};
  }
  q.loaded = loadingGiven;  // --source 0 alone still shows the loading's columns, as asked

  if (search) {
    if (parsed.has("--r-range")) {
      Component low, high;
      const auto values = parsed.values("--r-range");
      for (const auto& [word, part] : {std::pair{values[0], &low}, {values[1], &high}}) {
        auto read = ReadValue(Kind::Resistance, std::span(&word, 1), "resistance");
        if (auto* problem = std::get_if<std::string>(&read)) return fail("--r-range: " + *problem);
        *part = std::get<Component>(read);
      }
      if (!(low.value < high.value) || !WithinLimits(Kind::Resistance, low.value, false) ||
          !WithinLimits(Kind::Resistance, high.value, false)) {
        return fail("--r-range: LOW must be positive and below HIGH, both from " +
                    std::string(LimitsText(Kind::Resistance)));
      }
      q.range.rLow = low.value;
      q.range.rHigh = high.value;
    }
  } else {
    const Kind givenKind = parsed.has("--r") ? Kind::Resistance : Kind::Capacitance;
    const auto values = parsed.values(givenKind == Kind::Resistance ? "--r" : "--c");
    const std::string what = givenKind == Kind::Resistance ? "resistance" : "capacitance";
    auto read = ReadValue(givenKind, values, what);
    if (const auto* problem = std::get_if<std::string>(&read)) return fail(*problem);
    const Component& given = std::get<Component>(read);
    if (!WithinLimits(givenKind, given.value, false)) {
      std::string shown = Echo(values[0]);
      if (values.size() > 1) shown += " " + Echo(values[1]);
      return fail(what + ": out of range (" + std::string(LimitsText(givenKind)) + "): '" + shown +
                  "'");
    }
    (givenKind == Kind::Resistance ? q.r : q.c) = given;
  }

  Calculator calculator;
  const Answer a = Solve(calculator, q);
  const bool foundR = a.found == Kind::Resistance;
  const Kind found = a.found;
  switch (a.problem) {
    case Answer::Problem::None:
      break;
    case Answer::Problem::FrequencyOutOfRange:
      return fail("frequency: out of range (" + std::string(RangeF) + ")");
    case Answer::Problem::GivenOutOfRange:
      return fail(std::string(foundR ? "capacitance" : "resistance") + ": out of range (" +
                  std::string(LimitsText(foundR ? Kind::Capacitance : Kind::Resistance)) + ")");
    case Answer::Problem::Unreachable: {
      const std::string low = Engineering(static_cast<double>(a.reach.low), "Ом");
      const std::string high =
          a.reach.high ? Engineering(static_cast<double>(*a.reach.high), "Ом") : std::string();
      const std::string most =
          q.loading.filter == design::FilterKind::HighPass ? " (source + load)" : " (the load)";
      const std::string reach = !a.reach.high      ? "at least " + low + " (R = 0)"
                                : a.reach.low == 0 ? "at most " + high + most
                                                   : "from " + low + " (R = 0) to " + high + most;
      return fail("no resistance gives " + a.target4 + " with C = " +
                  Shown(Kind::Capacitance, *q.c) + " under this loading: C must see " +
                  Engineering(a.needed, "Ом") + ", and this source and load let it see " + reach);
    }
    case Answer::Problem::NeededOutOfRange:
      return fail(std::string(foundR ? "the resistance" : "the capacitance") + " needed, " +
                  Shown(found, a.exact) + ", is out of range (" + std::string(LimitsText(found)) +
                  ")");
  }

  if (within) {
    const bool fits = !a.designs.empty() && a.designs.front().fits;
    const int status = fits ? ExitOk : ExitNoResult;
    Question tq = q;
    tq.tolerance = true;
    if (io.json) {
      out["designs"] = Json::array();
      for (const Design& d : a.designs) {
        const auto typeJson = [](const std::optional<PartType>& t) {
          return t ? Json(std::string(t->name)) : Json();
        };
        out["designs"].push_back({{"r_type", typeJson(d.rType)},
                                  {"c_type", typeJson(d.cType)},
                                  {"pair", RowJson(tq, d.pair)},
                                  {"worst", {{"low", d.worstLow}, {"high", d.worstHigh}}},
                                  {"worst_deviation", d.worstDeviation},
                                  {"fits", d.fits}});
      }
      io.out << out.dump(2) << '\n';
      return status;
    }
    const std::string limit = PercentEitherSide(static_cast<double>(*q.within));
    if (a.designs.empty()) {
      io.out << "No pair of standard values of any type lies near " << a.target4 << "\n";
      return status;
    }
    io.out << (fits ? "Designs for " : "No design keeps ") << a.target4 << " within " << limit
           << (fits ? ", cheapest first:\n" : " at its corners; the closest:\n");
    std::vector<std::vector<std::string>> table = {{"", "R type", "C type", "R", "C",
                                                    q.loaded ? "f loaded" : "f",
                                                    "f over the corners", "worst", ""}};
    bool x7r = false, electrolytic = false, outside = false;
    for (std::size_t i = 0; i < a.designs.size(); ++i) {
      const Design& d = a.designs[i];
      x7r = x7r || (d.cType && d.cType->name == "x7r");
      electrolytic = electrolytic || d.pair.electrolytic;
      outside = outside || !d.pair.preferred;
      table.push_back({std::to_string(i + 1), d.rType ? std::string(d.rType->name) : "given",
                       d.cType ? std::string(d.cType->name) : "given",
                       Shown(Kind::Resistance, d.pair.r), Shown(Kind::Capacitance, d.pair.c),
                       d.pair.cutoff4(q.loaded), d.pair.bandText,
                       PercentEitherSide(d.worstDeviation), Marks(d.pair)});
    }
    for (const std::string& line :
         Columns(table, {false, false, false, false, false, true, false, true, false})) {
      io.out << line << '\n';
    }
    if (outside) {
      io.out << "* R outside " << Engineering(q.range.rLow, "Ом") << " to "
             << Engineering(q.range.rHigh, "Ом") << ": no pair inside keeps the tolerance\n";
    }
    if (electrolytic) io.out << "e needs an electrolytic capacitor\n";
    DriftNotes(io.out, x7r, electrolytic);
    return status;
  }

  if (search && a.rows.empty()) {
    return fail("no pair of standard values gives " + a.target4 +
                " under this loading: the source and the load leave no R for any C from 1 пФ "
                "to 10 мФ");
  }
  if (search) {
    if (io.json) {
      out["pairs"] = Json::array();
      for (const Row& row : a.rows) out["pairs"].push_back(RowJson(q, row));
      io.out << out.dump(2) << '\n';
      return ExitOk;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= a.rows.size(); ++i) labels.push_back(std::to_string(i));
    io.out << "Best pairs for " << a.target4 << " (R " << q.rSeries.name << ", C " << q.cSeries.name
           << "):\n";
    PrintRows(io.out, q, a, labels);
    if (a.anyOutside && !q.loading.none()) {
      io.out << "* outside R from " << Engineering(q.range.rLow, "Ом") << " to "
             << Engineering(q.range.rHigh, "Ом") << " and C from " << Engineering(q.range.cLow, "Ф")
             << ": too few pairs inside give the frequency under this loading\n";
    } else if (a.anyOutside) {
      io.out << "* no scaling of this R * C has R from " << Engineering(q.range.rLow, "Ом")
             << " to " << Engineering(q.range.rHigh, "Ом") << " and C from "
             << Engineering(q.range.cLow, "Ф") << (q.cType ? "" : " up to 10 мкФ (not polar)")
             << ": the nearest is shown\n";
    }
    const bool electrolytic =
        std::any_of(a.rows.begin(), a.rows.end(), [](const Row& r) { return r.electrolytic; });
    if (electrolytic) io.out << "e needs an electrolytic capacitor\n";
    DriftNotes(io.out, cType && cType->name == "x7r", electrolytic);
    return ExitOk;
  }

  const Kind givenKind = foundR ? Kind::Capacitance : Kind::Resistance;
  const Component& given = foundR ? *q.c : *q.r;
  const Results& first = a.rows[0].results;
  const int status = first.failed() ? ExitNoResult : ExitOk;
  io.err << ErrorsText(first);
  if (io.json) {
    out["given"] = ComponentJson(givenKind, given);
    out["exact"] = RowJson(q, a.rows[0]);
    out["below"] = RowJson(q, a.rows[1]);
    out["above"] = RowJson(q, a.rows[2]);
    if (a.rows.size() > 3) out["combination"] = RowJson(q, a.rows[3]);
    io.out << out.dump(2) << '\n';
    return status;
  }
  io.out << (foundR ? "R" : "C") << " for " << a.target4 << " with " << (foundR ? "C = " : "R = ")
         << Shown(givenKind, given);
  if (loadingGiven) {
    if (parsed.has("--source")) io.out << ", source " << Shown(Kind::Resistance, source);
    if (parsed.has("--load")) io.out << ", load " << Shown(Kind::Resistance, load);
  }
  io.out << ":\n";
  const std::string name(foundR ? q.rSeries.name : q.cSeries.name);
  PrintRows(io.out, q, a, {"exact", name + " below", name + " above", "combination"});
  if (a.rows.size() > 3 && a.rows[3].failed()) io.err << ErrorsText(a.rows[3].results);
  return status;
}

}  // namespace rcf::cli
