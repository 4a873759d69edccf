// Standard input as a stream buffer over the descriptor itself, so that a failed read is an
// error with its reason rather than the end of the input.
#pragma once

#include <streambuf>

namespace rcf::cli {

// Reads descriptor 0 as it comes (a line typed at a terminal is there at once); a failed read
// throws std::system_error with the system's error, and so does reading a descriptor that was
// closed when the program started.
class StandardInput : public std::streambuf {
 public:
  StandardInput();

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;

 private:
  std::streamsize readSome(char* s, std::streamsize n);
  char buffer_[4096];
  bool closed_ = false;
};

}  // namespace rcf::cli
