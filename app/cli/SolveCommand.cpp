// solve: the resistor or capacitor a wanted cut-off frequency needs, and the standard values
// around it or the best standard pairs, each computed by the window's own scheme.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/InputText.h"
#include "app/cli/Report.h"
#include "design/ESeries.h"
#include "design/Format.h"
#include "design/Solve.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

using namespace design;

namespace {

constexpr std::string_view Help =
    "Finds the component that gives the cut-off frequency FREQ (Hz) with the other one given,\n"
    "from the window's formula f = 1 / (R * C * 3.14 * 2). It prints the exact value, then the\n"
    "nearest values of the series below and above it in the same decade (a standard value\n"
    "equal to the exact one is both). Every row shows the cut-off the window shows for that\n"
    "pair, computed by the window's own scheme, and its relative error against FREQ.\n\n"
    "With neither --r nor --c it tries pairs of series values, R from 10 Ом to 10 МОм and C\n"
    "from 10 пФ to 100 мкФ, and lists the five with the smallest error. Pairs whose R * C is\n"
    "the same product tie (they differ only in how the window's arithmetic rounds); ties list\n"
    "the smaller capacitor first.\n\n"
    "Options:\n"
    "  --f FREQ          the wanted cut-off frequency in Hz (required)\n"
    "  --r R RUNIT       the resistance you have; solve for C\n"
    "  --c C CUNIT       the capacitance you have; solve for R\n"
    "  --series NAME     E6, E12, E24, E48, E96 or E192 (IEC 60063; default E24)\n"
    "  --json            print one JSON object instead: \"frequency\", \"series\", and either\n"
    "                    \"given\", \"exact\", \"below\" and \"above\", or \"pairs\"; each row "
    "holds\n"
    "                    \"r\" and \"c\" ({\"text\", \"unit\", \"value\" in ohms or farads}), the\n"
    "                    fields of 'calc --json' and \"error\" (relative, a number)\n"
    "  -h, --help        show this help\n\n"
    "Numbers are read as the window's edit boxes read them; units as in calc (Ом кОм МОм or\n"
    "ohm kohm megohm; мкФ нФ пФ or uf nf pf). FREQ must lie from 0.001 to 1000000000 Гц,\n"
    "R (given or found) from 0.001 Ом to 1000 МОм, C from 0.001 пФ to 1000000 мкФ.\n\n"
    "Exit status: 0 success; 1 the window cannot compute the exact value's pair (its error box\n"
    "text goes to standard error); 2 an argument is not valid UTF-8, a value is not a positive\n"
    "number, is out of range or has an unknown unit, or the series is unknown; 64 wrong usage.\n";

constexpr std::string_view RangeR = "0.001 Ом to 1000 МОм";
constexpr std::string_view RangeC = "0.001 пФ to 1000000 мкФ";
constexpr std::string_view RangeF = "0.001 to 1000000000 Гц";

// The number a text stands for, read by the edit boxes' rule; nothing if they would refuse it.
std::optional<double> ReadNumber(std::string_view utf8) {
  const std::string text = ToCp1251(utf8);
  if (!AcceptedAsNumber(text)) return std::nullopt;
  return TextToReal(LowerAscii(text));
}

std::string Padded(std::string text, std::size_t width) {
  const std::size_t n = Characters(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}

std::string Shown(Kind kind, const Component& c) {
  return c.text + " " + std::string(UnitName(kind, c.unit));
}

Json RowJson(const Row& row) {
  Json j = {{"r", ComponentJson(Kind::Resistance, row.r, true)},
            {"c", ComponentJson(Kind::Capacitance, row.c, true)}};
  j.update(ResultsJson(row.results));
  j["error"] = row.error;
  return j;
}

// The rows as a table: a label column, the component columns, the window's frequency text as
// it is shown (blanks included) and the error in percent.
void PrintRows(std::ostream& out, const std::vector<std::string>& labels,
               const std::vector<Row>& rows, bool showR, bool showC) {
  std::size_t labelWidth = 0, rWidth = 1, cWidth = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    labelWidth = std::max(labelWidth, Characters(labels[i]));
    rWidth = std::max(rWidth, Characters(Shown(Kind::Resistance, rows[i].r)));
    cWidth = std::max(cWidth, Characters(Shown(Kind::Capacitance, rows[i].c)));
  }
  out << Padded("", labelWidth + 2);
  if (showR) out << Padded("R", rWidth + 2);
  if (showC) out << Padded("C", cWidth + 2);
  out << "f, Гц       error\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out << Padded(labels[i], labelWidth + 2);
    if (showR) out << Padded(Shown(Kind::Resistance, rows[i].r), rWidth + 2);
    if (showC) out << Padded(Shown(Kind::Capacitance, rows[i].c), cWidth + 2);
    out << Padded(ToUtf8(rows[i].results.frequency), 12) << Percent(rows[i].error) << '\n';
  }
}

struct Given {
  Kind kind;
  Component component;
  long double value = 0;  // ohms or farads, from the text as the window reads it
};

// Reads --r or --c; answers what is wrong or an empty text.
std::string ReadGiven(Kind kind, std::span<const std::string_view> values, Given& given) {
  const bool isR = kind == Kind::Resistance;
  const std::string_view what = isR ? "resistance" : "capacitance";
  const auto unit =
      isR ? ResistanceUnit(ToCp1251(values[1])) : CapacitanceUnit(ToCp1251(values[1]));
  const auto number = ReadNumber(values[0]);
  if (!number) return std::string(what) + ": not a number: '" + Echo(values[0]) + "'";
  if (!unit) return "unknown " + std::string(what) + " unit: '" + Echo(values[1]) + "'";
  if (!(*number > 0)) return std::string(what) + ": not positive: '" + Echo(values[0]) + "'";
  given = {kind, {std::string(values[0]), *unit, 0}, 0};
  given.value = ScaleDown(*number, -UnitExponent(kind, *unit));
  given.component.value = static_cast<double>(given.value);
  if (!InRange(given.value, isR ? MinR : MinC, isR ? MaxR : MaxC)) {
    return std::string(what) + ": out of range (" + std::string(isR ? RangeR : RangeC) + "): '" +
           Echo(values[0]) + " " + Echo(values[1]) + "'";
  }
  return {};
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("solve");
  static constexpr OptionRule Options[] = {{"--f", 1, "FREQ"},
                                           {"--r", 2, "R and RUNIT"},
                                           {"--c", 2, "C and CUNIT"},
                                           {"--series", 1, "a series name"},
                                           {"--json", 0, ""}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, Help, Options, args, parsed, io)) return *code;
  if (!parsed.operands.empty()) {
    return UsageError(self, "unexpected argument '" + Echo(parsed.operands[0]) + "'", io);
  }
  if (!parsed.has("--f")) return UsageError(self, "missing --f FREQ", io);
  if (parsed.has("--r") && parsed.has("--c"))
    return UsageError(self, "give --r or --c, not both", io);

  const auto fail = [&](const std::string& problem) {
    io.err << ProgramName << ": " << problem << '\n';
    return ExitFailed;
  };
  const std::string_view freqText = parsed.values("--f")[0];
  const auto frequency = ReadNumber(freqText);
  if (!frequency) return fail("frequency: not a number: '" + Echo(freqText) + "'");
  if (!(*frequency > 0)) return fail("frequency: not positive: '" + Echo(freqText) + "'");
  if (!InRange(*frequency, MinF, MaxF)) {
    return fail("frequency: out of range (" + std::string(RangeF) + "): '" + Echo(freqText) + "'");
  }
  const std::string_view seriesName =
      parsed.has("--series") ? parsed.values("--series")[0] : std::string_view("E24");
  const auto series = SeriesNamed(seriesName);
  if (!series) return fail("unknown series '" + Echo(seriesName) + "' (E6 E12 E24 E48 E96 E192)");
  const bool json = parsed.has("--json");

  Json out = {{"frequency", *frequency}, {"series", std::string(series->name)}};
  Calculator calculator;
  if (!parsed.has("--r") && !parsed.has("--c")) {
    const std::vector<Row> rows = SearchPairs(calculator, *series, *frequency);
    if (json) {
      out["pairs"] = Json::array();
      for (const Row& row : rows) out["pairs"].push_back(RowJson(row));
      io.out << out.dump(2) << '\n';
      return ExitOk;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= rows.size(); ++i) labels.push_back(std::to_string(i));
    io.out << "Best " << series->name << " pairs for " << freqText << " Гц:\n";
    PrintRows(io.out, labels, rows, true, true);
    return ExitOk;
  }

  Given given;
  const Kind givenKind = parsed.has("--r") ? Kind::Resistance : Kind::Capacitance;
  const Kind found = givenKind == Kind::Resistance ? Kind::Capacitance : Kind::Resistance;
  if (const std::string problem =
          ReadGiven(givenKind, parsed.values(givenKind == Kind::Resistance ? "--r" : "--c"), given);
      !problem.empty()) {
    return fail(problem);
  }
  const long double exact = Partner(*frequency, given.value);
  const bool foundR = found == Kind::Resistance;
  if (!InRange(exact, foundR ? MinR : MinC, foundR ? MaxR : MaxC)) {
    const int unit = UnitFor(found, exact);
    return fail(std::string(foundR ? "the resistance" : "the capacitance") + " needed, " +
                RealToText(static_cast<double>(ScaleDown(exact, UnitExponent(found, unit)))) + " " +
                std::string(UnitName(found, unit)) + ", is out of range (" +
                std::string(foundR ? RangeR : RangeC) + ")");
  }
  const Component exactComponent = ExactComponent(found, exact);
  const auto [below, above] = Neighbours(*series, exact);

  std::vector<Row> rows;
  for (const Component& c :
       {exactComponent, ComponentOf(found, below), ComponentOf(found, above)}) {
    const Component& r = foundR ? c : given.component;
    const Component& cap = foundR ? given.component : c;
    rows.push_back(Evaluate(calculator, r, cap, *frequency));
  }
  const int status = rows[0].results.failed() ? ExitNoResult : ExitOk;
  io.err << ErrorsText(rows[0].results);
  if (json) {
    out["given"] = ComponentJson(givenKind, given.component, true);
    out["exact"] = RowJson(rows[0]);
    out["below"] = RowJson(rows[1]);
    out["above"] = RowJson(rows[2]);
    io.out << out.dump(2) << '\n';
    return status;
  }
  io.out << (foundR ? "R" : "C") << " for " << freqText << " Гц with " << (foundR ? "C = " : "R = ")
         << Shown(givenKind, given.component) << ":\n";
  const std::string name(series->name);
  PrintRows(io.out, {"exact", name + " below", name + " above"}, rows, foundR, !foundR);
  return status;
}

}  // namespace rcf::cli
