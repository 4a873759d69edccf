// calc and batch: the calculator's three results for given inputs, computed by the window's own
// scheme on the headless window system.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/InputText.h"
#include "app/cli/Report.h"
#include "design/Circuit.h"
#include "design/Digits.h"
#include "design/Notation.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

namespace {

constexpr std::string_view CalcHelp =
    "Prints the three results the calculator window shows for resistance R in unit RUNIT and\n"
    "capacitance C in unit CUNIT, one per line: the time to 63 % (tau, s), the time to 95 %\n"
    "(3 tau, s) and the -3 dB cut-off frequency f = 1 / (2 * 3.14 * R * C) (Hz, three\n"
    "decimals, leading blanks kept), which reads 0.05 % above 1 / (2 pi R C).\n\n"
    "Units: Ом кОм МОм (or ohm kohm megohm); мкФ нФ пФ (or uf nf pf).\n"
    "R and C are read as the window's edit boxes read them: '.' is the decimal point, an\n"
    "exponent may follow ('4.7e3'); a negative value is a value, not an option.\n\n"
    "Options:\n"
    "  --tol-r P             the resistor's tolerance in percent (0 to 50): a fourth line\n"
    "  --tol-c P             gives the cut-off's range over the tolerances' corners\n"
    "  --source R RUNIT      the driving source's resistance, in series with R, and\n"
    "  --load R RUNIT        a load resistance across C: a line with the loaded cut-off\n"
    "                        and the DC gain load / (source + R + load)\n"
    "  --json                print one JSON object instead (rcfilter-cli.schema.json):\n"
    "                        \"r\" and \"c\" ({\"text\", \"unit\", \"value\" in ohms or farads}),\n"
    "                        \"tau\", \"tau3\" and \"frequency\" ({\"text\" as the window shows "
    "it,\n"
    "                        \"value\"}, or null where the window shows its error box),\n"
    "                        \"error\" (null or {\"kind\", \"message\"}), and \"band\" and\n"
    "                        \"loaded\" when asked for\n"
    "  --                    end of the options\n"
    "  -h, --help            show this help\n\n"
    "Exit status: 0 success; 1 a result could not be computed (the window's error box text\n"
    "goes to standard error and the result's line is empty); 2 an argument is not valid UTF-8,\n"
    "a value is not a number or a unit is unknown; 64 wrong usage; 74 standard output could\n"
    "not be written.\n";

constexpr std::string_view BatchHelp =
    "Reads lines 'R RUNIT C CUNIT' from standard input and writes, for each, one line with the\n"
    "three results separated by tabs, through one running calculator. A line that cannot be\n"
    "read (not valid UTF-8, not four fields, not a number, an unknown unit) gives a line\n"
    "starting with 'error: ' that says why; the following lines go on. Blank lines are skipped.\n\n"
    "Options:\n"
    "  --json      print a JSON array instead, one object per line of input that is not blank,\n"
    "              one object a line: \"line\" (its number), the fields of 'calc --json', or\n"
    "              for a line that could not be read only \"error\" ({\"kind\": \"input\",\n"
    "              \"message\"})\n"
    "  -h, --help  show this help\n\n"
    "Exit status: 0 every line computed; 1 some result could not be computed; 2 some line\n"
    "could not be read; 64 wrong usage; 74 standard output could not be written.\n";

constexpr OptionRule JsonOption[] = {{"--json", 0, ""}};

Json PairJson(const Inputs& in, const Results& r) {
  Json j = {{"r", ComponentJson(Kind::Resistance, in.r())},
            {"c", ComponentJson(Kind::Capacitance, in.c())}};
  j.update(ResultsJson(r));
  return j;
}

std::string Fixed3(Extended x) { return RealToFixed(StoreDouble(x), 0, 3); }

}  // namespace

int RunCalc(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("calc");
  static constexpr OptionRule Options[] = {{"--json", 0, ""},
                                           {"--tol-r", 1, "a percentage"},
                                           {"--tol-c", 1, "a percentage"},
                                           {"--source", 2, "R and RUNIT"},
                                           {"--load", 2, "R and RUNIT"}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, CalcHelp, Options, args, parsed, io)) return *code;
  const std::vector<std::string_view>& operands = parsed.operands;
  if (operands.size() != 4) return UsageError(self, "expected R RUNIT C CUNIT", io);

  Inputs in;
  if (const std::string problem = ReadInputs(operands, in); !problem.empty()) {
    return Fail(io, "input", problem, ExitFailed);
  }
  long double tol[2] = {0, 0};
  bool tolerance = false;
  for (int i = 0; i < 2; ++i) {
    const std::string_view option = i == 0 ? "--tol-r" : "--tol-c";
    if (!parsed.has(option)) continue;
    const auto p = design::ReadPercent(parsed.values(option)[0]);
    if (!p) {
      return Fail(io, "input",
                  std::string(option) + ": not a percentage from 0 to 50: '" +
                      Echo(parsed.values(option)[0]) + "'",
                  ExitFailed);
    }
    tol[i] = *p;
    tolerance = true;
  }
  design::Loading loading;
  const bool loaded = parsed.has("--source") || parsed.has("--load");
  for (const std::string_view option : {"--source", "--load"}) {
    if (!parsed.has(option)) continue;
    auto read = ReadWindowComponent(Kind::Resistance, parsed.values(option));
    const std::string what = option == "--load" ? "load " : "source ";
    if (auto* problem = std::get_if<std::string>(&read)) {
      return Fail(io, "input", what + *problem, ExitFailed);
    }
    const double v = std::get<Component>(read).value;
    if (!(v >= 0) || (option == "--load" && !(v > 0))) {
      return Fail(io, "input", what + "resistance: not positive", ExitFailed);
    }
    if (option == "--load") {
      loading.load = v;
    } else {
      loading.source = v;
    }
  }

  Calculator calculator;
  const Results r = calculator.Compute(in);
  io.err << ErrorsText(r);
  const long double rv = in.resistanceValue, cv = in.capacitanceValue;
  // The band and the loading make sense for a filter that the window can compute.
  const bool extras = !r.failed() && rv > 0 && cv > 0;
  const design::Band band =
      extras ? design::ToleranceBand(rv, cv, tol[0], tol[1], loading) : design::Band{};
  if (io.json) {
    Json j = PairJson(in, r);
    if (tolerance) j["band"] = extras ? BandJson(band) : Json(nullptr);
    if (loaded) {
      j["loaded"] = extras
                        ? LoadingJson(design::Cutoff(rv, cv, loading), design::DcGain(rv, loading))
                        : Json(nullptr);
    }
    io.out << j.dump(2) << '\n';
  } else {
    io.out << ToUtf8(r.tau) << '\n' << ToUtf8(r.tau3) << '\n' << ToUtf8(r.frequency) << '\n';
    if (tolerance && extras) {
      io.out << "over the tolerances: " << Fixed3(band.low) << " … " << Fixed3(band.high)
             << " Гц\n";
    }
    if (loaded && extras) {
      const std::string gain = design::FixedText(StoreDouble(design::DcGain(rv, loading)), 4);
      io.out << "loaded: " << Fixed3(design::Cutoff(rv, cv, loading)) << " Гц, DC gain " << gain
             << '\n';
    }
  }
  return r.failed() ? ExitNoResult : ExitOk;
}

int RunBatch(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("batch");
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, BatchHelp, JsonOption, args, parsed, io)) return *code;
  if (!parsed.operands.empty()) {
    return UsageError(self, "batch reads its input from standard input", io);
  }
  const bool json = parsed.has("--json");

  Calculator calculator;
  int status = ExitOk;
  bool first = true;
  // In JSON each element is written as soon as its line is done, so a long input streams.
  const auto emit = [&](const Json& element) {
    io.out << (first ? "[\n" : ",\n") << element.dump();
    first = false;
  };
  std::string line;
  for (int number = 1; std::getline(io.in, line); ++number) {
    std::string problem;
    std::vector<std::string> fields;
    if (const auto at = FirstInvalidUtf8(line)) {
      problem = "not valid UTF-8 text (byte " + std::to_string(*at + 1) + ")";
    } else {
      std::istringstream words(line);
      for (std::string w; words >> w;) fields.push_back(w);
      if (fields.empty()) continue;
      if (fields.size() != 4) {
        problem = "expected R RUNIT C CUNIT, got " + std::to_string(fields.size()) + " fields";
      }
    }
    Inputs in;
    if (problem.empty()) {
      const std::vector<std::string_view> views(fields.begin(), fields.end());
      problem = ReadInputs(views, in);
    }
    if (!problem.empty()) {
      if (json) {
        emit({{"line", number}, {"error", FailureJson("input", problem)}});
      } else {
        io.out << "error: line " << number << ": " << problem << '\n';
      }
      status = ExitFailed;
      continue;
    }
    const Results r = calculator.Compute(in);
    if (r.failed()) {
      io.err << ProgramName << ": line " << number << ":\n" << ErrorsText(r);
      if (status == ExitOk) status = ExitNoResult;
    }
    if (json) {
      Json element = {{"line", number}};
      element.update(PairJson(in, r));
      emit(element);
    } else {
      io.out << ToUtf8(r.tau) << '\t' << ToUtf8(r.tau3) << '\t' << ToUtf8(r.frequency) << '\n';
    }
  }
  if (json) io.out << (first ? "[]\n" : "\n]\n");
  return status;
}

}  // namespace rcf::cli
