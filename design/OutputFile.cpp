// The temporary file and the rename that replaces the target in one step: the new file takes the
// replaced one's permissions, reaches the disk before the rename, and the rename reaches it too.
// Paths are UTF-8 and go to the system's own calls (the wide ones on Windows).
#include "design/OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace rcf::design {

namespace fs = std::filesystem;

namespace {

fs::path FromUtf8(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A name beside the target that no other writer picks: the target's name, a dot and a random
// suffix; the file is made only if it does not exist yet.
fs::path TemporaryName(const fs::path& target, std::random_device& random) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
  fs::path name = target;
  name += suffix;
  return name;
}

#ifdef _WIN32

std::string LastError() {
  return std::system_category().message(static_cast<int>(GetLastError()));
}

std::string Write(const fs::path& target, std::string_view bytes) {
  std::random_device random;
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(target, random);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  if (file == INVALID_HANDLE_VALUE) return LastError();
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  ok = ok && FlushFileBuffers(file);
  std::string problem = ok ? std::string() : LastError();
  if (!CloseHandle(file) && problem.empty()) problem = LastError();
  if (problem.empty()) {
    // ReplaceFileW keeps the replaced file's attributes and access rights; a new file is moved.
    const bool replaced =
        GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
            ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
            : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced) problem = LastError();
  }
  if (!problem.empty()) DeleteFileW(temporary.c_str());
  return problem;
}

#else

std::string Failure(int error) { return error != 0 ? std::strerror(error) : "write failed"; }

// The folder's entry for the new name on the disk too; a file system that cannot sync a folder
// (it says EINVAL) has nothing to sync.
int SyncFolder(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}

std::string Write(const fs::path& target, std::string_view bytes) {
  // The replaced file's permission bits, set on the new file whatever the umask.
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = replacing ? old.st_mode & 07777 : 0666;
  std::random_device random;
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryName(target, random);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return Failure(errno);
  }
  if (fd < 0) return Failure(errno);
  int error = replacing && fchmod(fd, mode) != 0 ? errno : 0;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return Failure(error);
  }
  if (const int synced = SyncFolder(target); synced != 0) {
    return std::string("written, but the folder could not be synced: ") + Failure(synced);
  }
  return {};
}

#endif

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  return Write(FromUtf8(path), bytes);
}

}  // namespace rcf::design
