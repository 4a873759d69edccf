// The temporary file and the rename that replaces the target in one step: the new file takes the
// replaced one's permissions, reaches the disk before the rename, and the rename reaches it too.
// Paths are UTF-8 and go to the system's own calls (the wide ones on Windows).
#include "design/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rcf::design {

namespace fs = std::filesystem;

namespace {

// The C runtime's calls by path and descriptor, each system's own: on Windows the wide ones, so
// that a UTF-8 name reaches the file system as the name it is.
#ifdef _WIN32
constexpr int CreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
int OpenNew(const fs::path& p, int /*mode*/) {
  return _wopen(p.c_str(), CreateFlags, _S_IREAD | _S_IWRITE);
}
int WriteSome(int fd, const char* data, std::size_t n) {
  return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int Sync(int fd) { return _commit(fd); }
int Close(int fd) { return _close(fd); }
void Remove(const fs::path& p) { _wunlink(p.c_str()); }
// Windows has no permission bits beyond read-only, which a file being replaced cannot have; its
// access rights come from the folder, as any new file's do.
int KeptMode(const fs::path&) { return -1; }
int SetMode(int, int) { return 0; }
// The C runtime cannot open a folder to sync it; NTFS journals the rename itself.
int SyncFolder(const fs::path&) { return 0; }
#else
int OpenNew(const fs::path& p, int mode) {
  return open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
}
int WriteSome(int fd, const char* data, std::size_t n) {
  return static_cast<int>(write(fd, data, std::min<std::size_t>(n, 1u << 30)));
}
int Sync(int fd) { return fsync(fd); }
int Close(int fd) { return close(fd); }
void Remove(const fs::path& p) { unlink(p.c_str()); }
// The replaced file's permission bits, or -1 where there is none.
int KeptMode(const fs::path& target) {
  struct stat old {};
  return stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : -1;
}
// Set on the open file, since the umask may have taken some away at its creation.
int SetMode(int fd, int mode) { return fchmod(fd, static_cast<mode_t>(mode)); }
// The folder's entry for the new name on the disk too; a file system that cannot sync a folder
// (it says EINVAL) has nothing to sync.
int SyncFolder(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
  const int error = errno;
  close(fd);
  errno = error;
  return result;
}
#endif

fs::path FromUtf8(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Failure(int error) { return error != 0 ? std::strerror(error) : "write failed"; }

// A name beside the target that no other writer picks: the target's name, a dot and a random
// suffix; the file is made only if it does not exist yet.
int OpenTemporary(const fs::path& target, int mode, fs::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
    temporary = target;
    temporary += suffix;
    errno = 0;
    const int fd = OpenNew(temporary, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string Write(const fs::path& target, std::string_view bytes) {
  const int kept = KeptMode(target);
  fs::path temporary;
  const int fd = OpenTemporary(target, kept >= 0 ? kept : 0666, temporary);
  if (fd < 0) return Failure(errno);
  int error = kept >= 0 && SetMode(fd, kept) != 0 ? errno : 0;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    errno = 0;
    const int n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = errno != 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0 && Sync(fd) != 0) error = errno;
  if (Close(fd) != 0 && error == 0) error = errno;
  std::string problem = error != 0 ? Failure(error) : std::string();
  if (problem.empty()) {
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) problem = ec.message();
  }
  if (!problem.empty()) {
    Remove(temporary);
    return problem;
  }
  if (SyncFolder(target) != 0) {
    return std::string("written, but the folder could not be synced: ") + Failure(errno);
  }
  return {};
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  return Write(FromUtf8(path), bytes);
}

}  // namespace rcf::design
