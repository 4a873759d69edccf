// eval: evaluates one formula with a Formula element whose %1..%N are the texts given after it,
// and prints the result, or the kind and line:column of the failure.
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "design/Reader.h"
#include "formula/Formula.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

namespace {

constexpr std::string_view Help =
    "Evaluates FORMULA once. %1..%N read the ARG texts (N = number of ARGs), each a number as\n"
    "the calculator's edit boxes take it ('.' the decimal point, an exponent may follow:\n"
    "4.7, -1e3, .5, 2.5e-3); %0 is 0.\n\n"
    "Options:\n"
    "  --degrees              trigonometric functions in degrees (default: radians)\n"
    "  --fixed WIDTH DECIMALS print the result with DECIMALS decimals, right-justified in at\n"
    "                         least WIDTH characters (default: at most 15 significant digits)\n"
    "  --                     end of the options\n"
    "  -h, --help             show this help\n\n"
    "An argument that reads as a negative number (-2, -1e3, -.5) is never an option, so\n"
    "  rcfilter-cli eval '%1*2' -4.7\n"
    "works as it reads; a formula that begins with '-' needs '--' only when it is no number:\n"
    "  rcfilter-cli eval -- '-%1' 3\n\n"
    "Exit status: 0 success; 1 calculation error (the result could not be computed), reported\n"
    "on standard error as 'calculation error at LINE:COLUMN'; 2 syntax error in FORMULA,\n"
    "reported as 'syntax error at LINE:COLUMN'; or bad input: an argument that is not valid\n"
    "UTF-8, or an ARG that is not a number; 64 wrong usage; 74 an input or output error\n"
    "(standard output could not be written).\n";

// A data point answering one command-line text as a string value.
struct TextArgument {
  std::string text;  // Windows-1251
  void varText(TData& d, std::uint16_t /*index*/) { MakeText(d, text); }
};

// Keeps the value fired at it.
struct Catcher {
  TData value;
  bool fired = false;
  void in(TData& d, std::uint16_t /*index*/) {
    value = d;
    fired = true;
  }
};

}  // namespace

int RunEval(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("eval");
  static constexpr OptionRule Options[] = {{"--degrees", 0, ""},
                                           {"--fixed", 2, "WIDTH and DECIMALS"}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, Help, Options, args, parsed, io)) return *code;
  const bool degrees = parsed.has("--degrees");
  const bool fixed = parsed.has("--fixed");
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  if (fixed) {
    const auto w = ParseCount(parsed.values("--fixed")[0]);
    const auto d = ParseCount(parsed.values("--fixed")[1]);
    if (!w || !d) {
      return UsageError(self, "WIDTH and DECIMALS must be whole numbers from 0 to 9999", io);
    }
    width = *w;
    decimals = *d;
  }
  const std::vector<std::string_view>& operands = parsed.operands;
  if (operands.empty()) return UsageError(self, "missing FORMULA", io);

  std::vector<TextArgument> texts;
  texts.reserve(operands.size() - 1);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    // The boxes would quietly make a number of anything ("4,7" reads 47): only a text they take
    // as a number whole is one.
    if (!design::WindowNumber(operands[i])) {
      return Fail(io, "input",
                  "ARG " + std::to_string(i) + ": not a number: '" + design::Echo(operands[i]) +
                      "' (write numbers as the calculator's boxes take them: 4.7, -1e3, .5)",
                  ExitFailed);
    }
    texts.push_back({ToCp1251(operands[i])});
  }

  Formula formula;
  formula.SetArgCount(static_cast<std::int32_t>(texts.size()));
  formula.SetFormulaText(ToCp1251(operands[0]));
  formula.SetResultIsReal(true);
  formula.SetDefaultValue(0);
  formula.SetAngleUnit(degrees ? 1 : 0);
  formula.SetExternalFuncIndex(0);
  Catcher result;
  Catcher error;  // linked, so that a failure comes here and not into a message box
  formula.outResult = MakeLink<&Catcher::in>(0, &result);
  formula.outError = MakeLink<&Catcher::in>(0, &error);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    formula.getArg(static_cast<std::int32_t>(i) + 1) =
        MakeLink<&TextArgument::varText>(0, &texts[i]);
  }

  TData none;
  formula.inCalc(none, 0);
  if (!result.fired) {
    const bool syntax = formula.ErrorKind() == ErrorSyntax;
    io.err << ProgramName << ": " << (syntax ? "syntax" : "calculation") << " error at "
           << formula.ErrorPositionText() << '\n';
    return syntax ? ExitFailed : ExitNoResult;
  }
  const double value = AsReal(result.value);
  io.out << ToUtf8(fixed ? RealToFixed(value, width, decimals) : RealToText(value)) << '\n';
  return ExitOk;
}

}  // namespace rcf::cli
