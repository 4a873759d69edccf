// The table of subcommands. A new subcommand is a source file with its Run function, declared in
// Commands.h, and one row here.
#include "app/cli/Commands.h"

#include <array>

namespace rcf::cli {

namespace {

constexpr std::array<Command, 1> Table = {{
    {"eval", "eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]",
     "evaluate a formula; %1..%N are the ARGs", &RunEval},
}};

}  // namespace

std::span<const Command> Commands() { return Table; }

}  // namespace rcf::cli
