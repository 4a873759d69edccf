// The command-line tool's frame: exit codes, the subcommand table, the dispatch from the first
// argument to a subcommand, and the small helpers every subcommand parses its arguments with.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace rcf::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitNoResult = 1;   // the command ran, and a result could not be computed
inline constexpr int ExitFailed = 2;     // the command ran and its work failed
inline constexpr int ExitUsage = 64;     // wrong usage, as sysexits' EX_USAGE
inline constexpr int ExitInternal = 70;  // a fault of the program itself, as sysexits' EX_SOFTWARE
inline constexpr int ExitIo = 74;        // standard output could not be written, as EX_IOERR

inline constexpr std::string_view ProgramName = "rcfilter-cli";

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // --json was given: a failure is also printed as a JSON object on the output.
  bool json = false;
};

// A subcommand: runs with the arguments that follow its name.
using CommandFunction = int (*)(std::span<const std::string_view> args, Io io);

struct Command {
  std::string_view name;
  std::string_view synopsis;  // the command line after the program name
  std::string_view summary;   // one line for the overall help
  CommandFunction run;
};

// Every subcommand, in the order the overall help lists them (Commands.cpp).
std::span<const Command> Commands();

// Runs the tool on the arguments after the program name; returns the exit code.
int Run(std::span<const std::string_view> args, Io io);

// An argument that reads as a number ("-2", "-1e3", "-.5") is an operand, never an option.
bool LooksLikeNumber(std::string_view arg);
// Whether arg is an option, given whether "--" has ended the options already.
bool IsOption(std::string_view arg, bool optionsEnded);
// A whole number from 0 to 9999 written with digits only, or nothing.
std::optional<std::int32_t> ParseCount(std::string_view text);

// An option of a command: its name and how many values follow it ("--fixed" takes 2).
struct OptionRule {
  std::string_view name;
  int valueCount = 0;
  std::string_view needs;  // what the values are, for "--fixed needs WIDTH and DECIMALS"
  // When set, one more argument is the option's when this says so ("--c 100 nF" and "--c 100n").
  bool (*takesNext)(std::string_view) = nullptr;
};

// A command's arguments, split into options with their values and operands.
class ParsedArgs {
 public:
  std::vector<std::string_view> operands;
  bool has(std::string_view option) const;
  // The values given with option; empty when it was not given.
  std::span<const std::string_view> values(std::string_view option) const;

 private:
  friend std::optional<int> ParseOptions(const Command&, std::string_view,
                                         std::span<const OptionRule>,
                                         std::span<const std::string_view>, ParsedArgs&, Io);
  std::vector<std::pair<std::string_view, std::vector<std::string_view>>> given_;
};

// The one option loop of every command. "-h" and "--help" print "Usage: ..." and help; "--" ends
// the options; an argument that reads as a number is an operand; the values of an option are
// the arguments after it, whatever they look like. Answers an exit code when it printed the help
// or found wrong usage (an unknown option, one given twice, one without its values), else nothing.
std::optional<int> ParseOptions(const Command& command, std::string_view help,
                                std::span<const OptionRule> options,
                                std::span<const std::string_view> args, ParsedArgs& parsed, Io io);

// Reports a failure on the error stream ("rcfilter-cli: MESSAGE") and, with --json, as
// {"error": {"kind": KIND, "message": MESSAGE}} on the output; returns the exit code.
int Fail(Io io, std::string_view kind, std::string_view message, int code);
// Reports wrong usage of a command on the error stream; returns ExitUsage.
int UsageError(const Command& command, std::string_view message, Io io);
// Finds a command of the table by name (the commands use it to report their own usage).
const Command& CommandNamed(std::string_view name);

}  // namespace rcf::cli
