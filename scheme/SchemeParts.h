// Settings blocks the calculator's schemes share: one maker per element kind set the same way in
// more than one scheme.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Arithmetic.h"

namespace rcf {

// An arithmetic element on reals with a fixed second operand: Op1 0 (the first operand comes
// through getOp1 or the incoming value), result type real, default 0, angles in radians.
inline std::unique_ptr<Arithmetic> MakeArithmetic(std::uint8_t operation, double op2) {
  auto arithmetic = std::make_unique<Arithmetic>();
  arithmetic->Operation = operation;
  arithmetic->Op1 = 0.0;
  arithmetic->Op2 = op2;
  arithmetic->ResultType = 1;
  arithmetic->SetDefault(0.0);
  arithmetic->SetAngleMode(0);
  return arithmetic;
}

}  // namespace rcf
