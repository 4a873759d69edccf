// Writing a whole file or nothing: the bytes go to a temporary file beside it, which then
// replaces it; a failed write leaves the old file as it was and no cut-off file behind. The path
// is UTF-8 on every system.
#pragma once

#include <string>
#include <string_view>

namespace rcf::design {

// Answers what went wrong, or an empty text.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace rcf::design
