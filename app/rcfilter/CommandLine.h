// The program's command line: which argument it looks at, and the text of the fatal-error box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rcf {

// The second token of a command line (the program name is the first), with one pair of
// surrounding double quotes removed; empty when there is none.
std::string FirstArgument(std::string_view commandLine);

// A command line as the program would receive it in one piece: the arguments joined by blanks,
// each one that holds a blank or is empty put in double quotes.
std::string JoinCommandLine(int argc, const char* const* argv);

// The text of the box shown when an exception escapes every handler.
std::string FatalErrorText(std::string_view className, std::string_view modulePath,
                           std::uintptr_t address, std::string_view message);

}  // namespace rcf
