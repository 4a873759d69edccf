// plot in a build without cairo: the command exists, and says why it cannot draw.
#include "app/cli/Commands.h"

namespace rcf::cli {

int RunPlot(std::span<const std::string_view> /*args*/, Io io) {
  io.err << ProgramName << ": plot is unavailable: this build has no cairo\n";
  return ExitFailed;
}

}  // namespace rcf::cli
