// Fuzzes the software extended format against the x86 hardware: an operation and two 80-bit
// operands from the input, the same bits required from both (or both a NaN).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/runtime/ExtendedOracle.h"

#ifndef RCF_HARDWARE_ORACLE
#error "the differential fuzz target needs the x86 80-bit long double as its oracle"
#endif

namespace {

rcf::oracle::Operand ReadOperand(const std::uint8_t* p) {
  rcf::oracle::Operand x{};
  std::memcpy(&x.significand, p, 8);
  std::memcpy(&x.signExponent, p + 8, 2);
  return x;
}

}  // namespace

// Byte 0 picks the operation, bytes 1..10 and 11..20 are the operands (significand, then sign and
// exponent, little-endian); a shorter input is padded with zeros.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t input[21] = {};
  std::memcpy(input, data, size < sizeof input ? size : sizeof input);
  const auto op = static_cast<rcf::oracle::Op>(input[0] % static_cast<int>(rcf::oracle::Op::Count));
  const std::string diff =
      rcf::oracle::Compare(op, ReadOperand(input + 1), ReadOperand(input + 11));
  if (!diff.empty()) {
    std::fprintf(stderr, "software and hardware differ: %s\n", diff.c_str());
    std::abort();
  }
  return 0;
}
