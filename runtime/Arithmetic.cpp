// The arithmetic element: multiply and divide in extended precision, rounded to doubles.
#include "runtime/Arithmetic.h"

#include "runtime/Extended.h"

namespace rcf {

// Multiplies or divides two pulled operands and reports the outcome through links. The operation
// is chosen once, when the link is made; its handler pulls the first operand before the second,
// because a fallback to the incoming value uses that value up. The handler then ends in succeed or
// fail, which update the stored state that varResult answers from later.
TLink Arithmetic::LinkOperation(std::uint16_t index) {
  switch (Operation) {
    case Multiply:
      return MakeLink<&Arithmetic::multiply>(index, this);
    case Divide:
      return MakeLink<&Arithmetic::divide>(index, this);
    default:
      return TLink{};
  }
}

void Arithmetic::multiply(TData& d, std::uint16_t /*index*/) {
  const double a = PullReal(d, getOp1, Op1);
  const double b = PullReal(d, getOp2, Op2);
  double product;
  try {
    product = StoreDouble(static_cast<Extended>(a) * static_cast<Extended>(b));
  } catch (const FloatFailure&) {
    // An infinity must not reach the labels: an overflow counts as a failed operation.
    fail();
    return;
  }
  succeed(product);
}

void Arithmetic::divide(TData& d, std::uint16_t /*index*/) {
  const double a = PullReal(d, getOp1, Op1);
  const double b = PullReal(d, getOp2, Op2);
  // Negative zero also equals 0, so it fails here too.
  if (b == 0) {
    fail();
    return;
  }
  double quotient;
  try {
    quotient = StoreDouble(CheckedDiv(a, b));
  } catch (const FloatFailure&) {
    fail();
    return;
  }
  succeed(quotient);
}

void Arithmetic::succeed(double result) {
  // The state is stored before firing, so a varResult pull from behind outResult already sees this
  // result.
  failed_ = false;
  result_ = result;
  if (ResultType != 0) {
    FireReal(outResult, result_);
  } else {
    // Ties go to even: 2.5 leaves as 2, while result_ keeps 2.5.
    FireInt(outResult, RoundToInt32(result_));
  }
}

void Arithmetic::fail() {
  failed_ = true;
  result_ = default_;
  FireNull(outError);
}

void Arithmetic::varResult(TData& d, std::uint16_t /*index*/) {
  if (failed_) {
    MakeNull(d);
  } else if (ResultType != 0) {
    MakeReal(d, result_);
  } else {
    MakeInt(d, RoundToInt32(result_));
  }
}

void Arithmetic::SetDefault(double x) {
  default_ = x;
  result_ = x;
  failed_ = false;
}

void Arithmetic::SetAngleMode(std::uint8_t mode) { angleFactor_ = mode == 0 ? 1.0 : DegreesFactor; }

}  // namespace rcf
