// The subcommands of rcfilter-cli, one source file each; Commands.cpp lists them.
#pragma once

#include "app/cli/Cli.h"

namespace rcf::cli {

// eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]
int RunEval(std::span<const std::string_view> args, Io io);

// calc [--json] [options] [--] R [RUNIT] C [CUNIT]
int RunCalc(std::span<const std::string_view> args, Io io);

// batch [--json] < lines of "R [RUNIT] C [CUNIT]"
int RunBatch(std::span<const std::string_view> args, Io io);

// solve --f FREQ [--r R RUNIT | --c C CUNIT] [--series NAME] [--json]
int RunSolve(std::span<const std::string_view> args, Io io);

// plot R [RUNIT] C [CUNIT] --out FILE [--kind bode|step] [--filter low|high] [--size WxH]
int RunPlot(std::span<const std::string_view> args, Io io);

}  // namespace rcf::cli
