// Dispatch from the first argument to a subcommand, the overall help and version, and the
// argument helpers the subcommands share.
#include "app/cli/Cli.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "design/Reader.h"

namespace rcf::cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void PrintHelp(std::ostream& out) {
  out << "Usage: " << ProgramName << " COMMAND [OPTIONS] [ARGS...]\n"
      << "       " << ProgramName << " --help | --version\n\n"
      << "The RC filter calculator on the command line: the window's own scheme, without a "
         "window.\n\n"
      << "Commands:\n";
  for (const Command& command : Commands()) {
    out << "  " << command.name
        << std::string(command.name.size() < 8 ? 8 - command.name.size() : 1, ' ')
        << command.summary << '\n';
  }
  out << "\nRun '" << ProgramName << " COMMAND --help' for the options of a command.\n"
      << "Exit status: 0 success, 1 a result could not be computed, 2 bad input or a failed\n"
      << "command, 64 wrong usage, 70 an internal error, 74 an input or output error (standard\n"
      << "input could not be read or standard output could not be written).\n";
}

int MainUsageError(std::string_view message, Io io) {
  if (io.json) Fail(io, "usage", message, ExitUsage);
  io.err << ProgramName << ": " << message << '\n'
         << "Usage: " << ProgramName << " COMMAND [OPTIONS] [ARGS...]\n"
         << "Try '" << ProgramName << " --help' for more information.\n";
  return ExitUsage;
}

}  // namespace

int Run(std::span<const std::string_view> args, Io io) {
  // Checked before anything reads them: a malformed sequence would otherwise decode to some
  // other text (an overlong "\xC0\xB1" to "1") and be taken for it.
  // --json is looked for first, so that even that refusal comes as JSON.
  for (const std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--json") io.json = true;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const auto at = design::FirstInvalidUtf8(args[i])) {
      return Fail(io, "input",
                  "argument " + std::to_string(i + 1) + " is not valid UTF-8 text (byte " +
                      std::to_string(*at + 1) + ")",
                  ExitFailed);
    }
  }
  if (args.empty()) return MainUsageError("missing command", io);
  const std::string_view first = args[0];
  if (first == "--help" || first == "-h") {
    PrintHelp(io.out);
    return ExitOk;
  }
  if (first == "--version") {
    io.out << ProgramName << ' ' << RCF_VERSION << '\n';
    return ExitOk;
  }
  if (IsOption(first, false))
    return MainUsageError("unknown option '" + design::Echo(first) + "'", io);
  for (const Command& command : Commands()) {
    if (command.name != first) continue;
    try {
      return command.run(args.subspan(1), io);
    } catch (const std::exception& e) {
      // A fault of ours is still a failure the caller can read, in JSON too.
      return Fail(io, "internal", std::string("internal error: ") + e.what(), ExitInternal);
    }
  }
  return MainUsageError("unknown command '" + design::Echo(first) + "'", io);
}

bool LooksLikeNumber(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  if (IsDigit(arg[1])) return true;
  return arg[1] == '.' && arg.size() > 2 && IsDigit(arg[2]);
}

bool IsOption(std::string_view arg, bool optionsEnded) {
  return !optionsEnded && arg.size() >= 2 && arg[0] == '-' && !LooksLikeNumber(arg);
}

std::optional<std::int32_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ParsedArgs::has(std::string_view option) const {
  for (const auto& [name, values] : given_) {
    if (name == option) return true;
  }
  return false;
}

std::span<const std::string_view> ParsedArgs::values(std::string_view option) const {
  for (const auto& [name, values] : given_) {
    if (name == option) return values;
  }
  return {};
}

std::optional<int> ParseOptions(const Command& command, std::string_view help,
                                std::span<const OptionRule> options,
                                std::span<const std::string_view> args, ParsedArgs& parsed, Io io) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!IsOption(arg, optionsEnded)) {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      io.out << "Usage: " << ProgramName << ' ' << command.synopsis << "\n\n" << help;
      return ExitOk;
    }
    const OptionRule* rule = nullptr;
    for (const OptionRule& o : options) {
      if (o.name == arg) rule = &o;
    }
    if (rule == nullptr)
      return UsageError(command, "unknown option '" + design::Echo(arg) + "'", io);
    if (parsed.has(arg))
      return UsageError(command, "option '" + design::Echo(arg) + "' given twice", io);
    const auto count = static_cast<std::size_t>(rule->valueCount);
    if (args.size() - i - 1 < count) {
      return UsageError(command, std::string(arg) + " needs " + std::string(rule->needs), io);
    }
    std::vector<std::string_view> values(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         args.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
    i += count;
    if (rule->takesNext && i + 1 < args.size() && rule->takesNext(args[i + 1])) {
      values.push_back(args[++i]);
    }
    parsed.given_.emplace_back(arg, std::move(values));
  }
  return std::nullopt;
}

const Command& CommandNamed(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return command;
  }
  throw std::logic_error("no such command");
}

int Fail(Io io, std::string_view kind, std::string_view message, int code) {
  if (io.json) {
    const nlohmann::ordered_json failure = {{"error", {{"kind", kind}, {"message", message}}}};
    io.out << failure.dump(2) << '\n';
  }
  if (kind != "usage") io.err << ProgramName << ": " << message << '\n';
  return code;
}

int UsageError(const Command& command, std::string_view message, Io io) {
  if (io.json) Fail(io, "usage", message, ExitUsage);
  io.err << ProgramName << ": " << message << '\n'
         << "Usage: " << ProgramName << ' ' << command.synopsis << '\n'
         << "Try '" << ProgramName << ' ' << command.name << " --help' for more information.\n";
  return ExitUsage;
}

}  // namespace rcf::cli
