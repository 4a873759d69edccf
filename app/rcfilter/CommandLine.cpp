// Tokenising the command line for its first argument, and formatting the fatal-error text.
#include "app/rcfilter/CommandLine.h"

#include <cstdio>

namespace rcf {

namespace {

bool IsBlank(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 1 && b <= 32;
}

// Skips blanks, and pairs of double quotes (empty quoted arguments) met among them.
std::size_t SkipBlanks(std::string_view line, std::size_t i) {
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
    } else if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// A token runs to the next byte of code 32 or less; a double quote opens a stretch, up to the
// next one, in which blanks do not end it. Quotes stay part of the token.
std::size_t TokenEnd(std::string_view line, std::size_t i) {
  while (i < line.size() && static_cast<unsigned char>(line[i]) > 32) {
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return line.size();
      i = close + 1;
    } else {
      ++i;
    }
  }
  return i;
}

}  // namespace

std::string FirstArgument(std::string_view commandLine) {
  std::size_t i = SkipBlanks(commandLine, 0);
  i = TokenEnd(commandLine, i);  // the program name
  i = SkipBlanks(commandLine, i);
  std::string arg(commandLine.substr(i, TokenEnd(commandLine, i) - i));
  if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
    arg = arg.substr(1, arg.size() - 2);
  return arg;
}

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i > 0) line += ' ';
    bool blank = arg.empty();
    for (char c : arg) blank = blank || IsBlank(c);
    if (blank) {
      line += '"';
      line += arg;
      line += '"';
    } else {
      line += arg;
    }
  }
  return line;
}

std::string FatalErrorText(std::string_view className, std::string_view modulePath,
                           std::uintptr_t address, std::string_view message) {
  char where[32];
  std::snprintf(where, sizeof where, "%08llX", static_cast<unsigned long long>(address));
  std::string text = "Exception ";
  text += className;
  text += " in module ";
  text += modulePath;
  text += " at ";
  text += where;
  text += ".\n";
  text += message;
  return text;
}

}  // namespace rcf
