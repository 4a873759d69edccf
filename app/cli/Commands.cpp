// The table of subcommands. A new subcommand is a source file with its Run function, declared in
// Commands.h, and one row here.
#include "app/cli/Commands.h"

#include <array>

namespace rcf::cli {

namespace {

constexpr std::array<Command, 5> Table = {{
    {"calc",
     "calc [--json] [--tol-r P] [--tol-c P] [--source R [RUNIT]] [--load R [RUNIT]] [--] R "
     "[RUNIT] C [CUNIT]",
     "the calculator's three results for R and C", &RunCalc},
    {"batch", "batch [--json] < LINES",
     "calc for each line 'R [RUNIT] C [CUNIT]' of standard input", &RunBatch},
    {"solve",
     "solve --f FREQ [--r R [RUNIT] | --c C [CUNIT]] [--series NAME] [--r-series NAME] "
     "[--c-series NAME] [--r-range LOW HIGH] [--tol-r P] [--tol-c P] [--source R [RUNIT]] "
     "[--load R [RUNIT]] [--r-type NAME] [--c-type NAME] [--within P] [--r-combine] "
     "[--c-combine] [--json]",
     "the R or C for a cut-off frequency, with standard values", &RunSolve},
    {"plot",
     "plot R [RUNIT] C [CUNIT] --out FILE [--kind bode|step] [--filter low|high] [--size WxH]",
     "draw the Bode plot or the charge curve into an SVG or PNG file", &RunPlot},
    {"eval", "eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]",
     "evaluate a formula; %1..%N are the ARGs", &RunEval},
}};

}  // namespace

std::span<const Command> Commands() { return Table; }

}  // namespace rcf::cli
