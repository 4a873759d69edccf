// The command-line tool's frame: exit codes, the subcommand table, the dispatch from the first
// argument to a subcommand, and the small helpers every subcommand parses its arguments with.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace rcf::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitNoResult = 1;  // the command ran, and a result could not be computed
inline constexpr int ExitFailed = 2;    // the command ran and its work failed
inline constexpr int ExitUsage = 64;    // wrong usage, as sysexits' EX_USAGE

inline constexpr std::string_view ProgramName = "rcfilter-cli";

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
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

// Reports wrong usage of a command on the error stream; returns ExitUsage.
int UsageError(const Command& command, std::string_view message, Io io);
// Finds a command of the table by name (the commands use it to report their own usage).
const Command& CommandNamed(std::string_view name);

}  // namespace rcf::cli
