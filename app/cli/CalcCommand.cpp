// calc and batch: the calculator's three results for given inputs, computed by the window's own
// scheme on the headless window system.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/InputText.h"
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
    "Exit status: 0 success; 1 a result could not be computed (the window's error box text\n"
    "goes to standard error and the result's line is empty); 2 an argument is not valid UTF-8,\n"
    "a value is not a number or a unit is unknown; 64 wrong usage.\n";

constexpr std::string_view BatchHelp =
    "Reads lines 'R RUNIT C CUNIT' from standard input and writes, for each, one line with the\n"
    "three results separated by tabs, through one running calculator. A line that cannot be\n"
    "read (not valid UTF-8, not four fields, not a number, an unknown unit) gives a line\n"
    "starting with 'error: ' that says why; the following lines go on. Blank lines are skipped.\n"
    "\nExit status: 0 every line computed; 1 some result could not be computed; 2 some line\n"
    "could not be read; 64 wrong usage.\n";

struct Inputs {
  std::string resistance, capacitance;  // Windows-1251
  int resistanceUnit = 0, capacitanceUnit = 0;
};

// Checks four operands (UTF-8); on a problem returns what is wrong, in UTF-8.
std::string ReadInputs(const std::vector<std::string_view>& operands, Inputs& in) {
  in.resistance = ToCp1251(operands[0]);
  in.capacitance = ToCp1251(operands[2]);
  if (!AcceptedAsNumber(in.resistance)) {
    return "resistance: not a number: '" + Echo(operands[0]) + "'";
  }
  if (!AcceptedAsNumber(in.capacitance)) {
    return "capacitance: not a number: '" + Echo(operands[2]) + "'";
  }
  const auto r = ResistanceUnit(ToCp1251(operands[1]));
  if (!r) return "unknown resistance unit: '" + Echo(operands[1]) + "'";
  const auto c = CapacitanceUnit(ToCp1251(operands[3]));
  if (!c) return "unknown capacitance unit: '" + Echo(operands[3]) + "'";
  in.resistanceUnit = *r;
  in.capacitanceUnit = *c;
  return {};
}

// Error box texts end their lines with CR LF; a terminal wants LF.
std::string ForTerminal(const std::string& cp1251) {
  std::string text = ToUtf8(cp1251);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

int RunCalc(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("calc");
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, CalcHelp, {}, args, parsed, io)) return *code;
  const std::vector<std::string_view>& operands = parsed.operands;
  if (operands.size() != 4) return UsageError(self, "expected R RUNIT C CUNIT", io);

  Inputs in;
  if (const std::string problem = ReadInputs(operands, in); !problem.empty()) {
    io.err << ProgramName << ": " << problem << '\n';
    return ExitFailed;
  }
  Calculator calculator;
  const Results r =
      calculator.Compute(in.resistance, in.resistanceUnit, in.capacitance, in.capacitanceUnit);
  io.err << ForTerminal(r.errors);
  io.out << ToUtf8(r.tau) << '\n' << ToUtf8(r.tau3) << '\n' << ToUtf8(r.frequency) << '\n';
  return r.failed() ? ExitNoResult : ExitOk;
}

int RunBatch(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("batch");
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, BatchHelp, {}, args, parsed, io)) return *code;
  if (!parsed.operands.empty())
    return UsageError(self, "batch reads its input from standard input", io);

  Calculator calculator;
  int status = ExitOk;
  std::string line;
  for (int number = 1; std::getline(io.in, line); ++number) {
    if (const auto at = FirstInvalidUtf8(line)) {
      io.out << "error: line " << number << ": not valid UTF-8 text (byte " << *at + 1 << ")\n";
      status = ExitFailed;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (fields.empty()) continue;
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    Inputs in;
    std::string problem = fields.size() == 4 ? ReadInputs(views, in)
                                             : "expected R RUNIT C CUNIT, got " +
                                                   std::to_string(fields.size()) + " fields";
    if (!problem.empty()) {
      io.out << "error: line " << number << ": " << problem << '\n';
      status = ExitFailed;
      continue;
    }
    const Results r =
        calculator.Compute(in.resistance, in.resistanceUnit, in.capacitance, in.capacitanceUnit);
    if (r.failed()) {
      io.err << ProgramName << ": line " << number << ":\n" << ForTerminal(r.errors);
      if (status == ExitOk) status = ExitNoResult;
    }
    io.out << ToUtf8(r.tau) << '\t' << ToUtf8(r.tau3) << '\t' << ToUtf8(r.frequency) << '\n';
  }
  return status;
}

}  // namespace rcf::cli
