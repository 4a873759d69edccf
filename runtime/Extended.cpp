// Names of the floating-point failures, for the fatal error box and for test output.
#include "runtime/Extended.h"

namespace rcf {

const char* FloatFailure::what() const noexcept {
  switch (kind_) {
    case Kind::Overflow:
      return "Floating point overflow";
    case Kind::DivideByZero:
      return "Floating point division by zero";
    case Kind::Invalid:
      return "Invalid floating point operation";
  }
  return "Floating point failure";
}

}  // namespace rcf
