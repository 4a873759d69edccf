// The table of subcommands. A new subcommand is a source file with its Run function, declared in
// Commands.h, and one row here.
#include "app/cli/Commands.h"

#include <array>

namespace rcf::cli {

namespace {

constexpr std::array<Command, 3> Table = {{
    {"calc", "calc [--] R RUNIT C CUNIT", "the calculator's three results for R and C", &RunCalc},
    {"batch", "batch < LINES", "calc for each line 'R RUNIT C CUNIT' of standard input", &RunBatch},
    {"eval", "eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]",
     "evaluate a formula; %1..%N are the ARGs", &RunEval},
}};

}  // namespace

std::span<const Command> Commands() { return Table; }

}  // namespace rcf::cli
