// calc and batch: the calculator's three results for given inputs, computed by the window's own
// scheme on the headless window system.
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/InputText.h"
#include "app/cli/Report.h"
#include "platform/Cp1251.h"

namespace rcf::cli {

namespace {

constexpr std::string_view CalcHelp =
    "Prints the three results the calculator window shows for resistance R in unit RUNIT and\n"
    "capacitance C in unit CUNIT, one per line: the time to 63 % (tau, s), the time to 95 %\n"
    "(3 tau, s) and the -3 dB cut-off frequency (Hz, three decimals, leading blanks kept).\n\n"
    "Units: Ом кОм МОм (or ohm kohm megohm); мкФ нФ пФ (or uf nf pf).\n"
    "R and C are read as the window's edit boxes read them: '.' is the decimal point, an\n"
    "exponent may follow ('4.7e3'); a negative value is a value, not an option.\n\n"
    "Options:\n"
    "  --json      print one JSON object instead: \"r\" and \"c\" ({\"text\", \"unit\"}), "
    "\"tau\",\n"
    "              \"tau3\" and \"frequency\" ({\"text\" as the window shows it, \"value\" as a\n"
    "              number}, or null where the window shows its error box) and \"errors\" (the\n"
    "              error box texts)\n"
    "  --          end of the options\n"
    "  -h, --help  show this help\n\n"
    "Exit status: 0 success; 1 a result could not be computed (the window's error box text\n"
    "goes to standard error and the result's line is empty); 2 an argument is not valid UTF-8,\n"
    "a value is not a number or a unit is unknown; 64 wrong usage.\n";

constexpr std::string_view BatchHelp =
    "Reads lines 'R RUNIT C CUNIT' from standard input and writes, for each, one line with the\n"
    "three results separated by tabs, through one running calculator. A line that cannot be\n"
    "read (not valid UTF-8, not four fields, not a number, an unknown unit) gives a line\n"
    "starting with 'error: ' that says why; the following lines go on. Blank lines are skipped.\n\n"
    "Options:\n"
    "  --json      print a JSON array instead, one object per line of input that is not blank,\n"
    "              one object a line: \"line\" (its number) and either \"error\" (why it could "
    "not\n"
    "              be read) or the fields of 'calc --json'\n"
    "  -h, --help  show this help\n\n"
    "Exit status: 0 every line computed; 1 some result could not be computed; 2 some line\n"
    "could not be read; 64 wrong usage.\n";

constexpr OptionRule JsonOption[] = {{"--json", 0, ""}};

Json PairJson(const Inputs& in, const Results& r) {
  Json j = {
      {"r", ComponentJson(Kind::Resistance, {in.resistanceText, in.resistanceUnit, 0}, false)},
      {"c", ComponentJson(Kind::Capacitance, {in.capacitanceText, in.capacitanceUnit, 0}, false)}};
  j.update(ResultsJson(r));
  return j;
}

}  // namespace

int RunCalc(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("calc");
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, CalcHelp, JsonOption, args, parsed, io)) return *code;
  const std::vector<std::string_view>& operands = parsed.operands;
  if (operands.size() != 4) return UsageError(self, "expected R RUNIT C CUNIT", io);

  Inputs in;
  if (const std::string problem = ReadInputs(operands, in); !problem.empty()) {
    io.err << ProgramName << ": " << problem << '\n';
    return ExitFailed;
  }
  Calculator calculator;
  const Results r = calculator.Compute(in);
  io.err << ErrorsText(r);
  if (parsed.has("--json")) {
    io.out << PairJson(in, r).dump(2) << '\n';
  } else {
    io.out << ToUtf8(r.tau) << '\n' << ToUtf8(r.tau3) << '\n' << ToUtf8(r.frequency) << '\n';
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
        emit({{"line", number}, {"error", problem}});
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
