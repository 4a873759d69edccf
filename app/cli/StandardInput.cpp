// Descriptor 0 read with the system's read call, retried when a signal interrupts it.
#include "app/cli/StandardInput.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rcf::cli {

StandardInput::StandardInput() {
  // Checked before anything else can open a file, which would take the free descriptor 0.
#ifdef _WIN32
  closed_ = _get_osfhandle(0) == -1;
#else
  closed_ = fcntl(0, F_GETFD) == -1 && errno == EBADF;
#endif
  setg(buffer_, buffer_, buffer_);
}

std::streamsize StandardInput::readSome(char* s, std::streamsize n) {
  if (closed_) throw std::system_error(EBADF, std::generic_category(), "standard input");
  for (;;) {
#ifdef _WIN32
    const int got = _read(0, s, static_cast<unsigned>(n > 1 << 30 ? 1 << 30 : n));
#else
    const ssize_t got = read(0, s, static_cast<std::size_t>(n));
#endif
    if (got >= 0) return got;
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "standard input");
  }
}

StandardInput::int_type StandardInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::streamsize got = readSome(buffer_, sizeof buffer_);
  if (got == 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize StandardInput::xsgetn(char* s, std::streamsize n) {
  // What is buffered first; else one read straight into the caller's block, which answers with
  // what has arrived instead of waiting for the whole block.
  if (n <= 0) return 0;
  if (const std::streamsize held = egptr() - gptr(); held > 0) {
    const std::streamsize take = held < n ? held : n;
    std::memcpy(s, gptr(), static_cast<std::size_t>(take));
    gbump(static_cast<int>(take));
    return take;
  }
  return readSome(s, n);
}

}  // namespace rcf::cli
