// The temporary file and the rename that replaces the target in one step.
#include "design/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace rcf::design {

namespace {

// A name beside the target that no other writer picks: the target's name, a dot and a random
// suffix; "wx" opens it only if it does not exist yet.
std::FILE* OpenTemporary(const std::string& path, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
    temporary = path + suffix;
    errno = 0;
#ifdef _WIN32
    constexpr const char* Mode = "wb";  // the suffix is random; the C runtime there has no "x"
#else
    constexpr const char* Mode = "wbx";
#endif
    if (std::FILE* f = std::fopen(temporary.c_str(), Mode)) return f;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  std::FILE* f = OpenTemporary(path, temporary);
  if (f == nullptr) return std::strerror(errno);
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeError = errno;
  const bool flushed = std::fflush(f) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed) {
    std::remove(temporary.c_str());
    const int error = !written ? writeError : flushError;
    return error != 0 ? std::strerror(error) : "write failed";
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return ec.message();
  }
  return {};
}

}  // namespace rcf::design
