// Branch: compares two operands and passes the value it received on one of two ways; and
// CompareValues, the comparison rule behind it.
//   inCompare -> reads the first operand (getOp1, else Op1, else the incoming value) and then the
//                second (getOp2, else Op2, else the next incoming value), and continues through
//                outTrue when CompareValues holds, else through outFalse, with the value as it came
//                in. Does not fire itself.
//   Type, Op1, Op2 -> stored settings only.
#pragma once

#include <cstdint>

#include "runtime/Link.h"

namespace rcf {

// Comparison codes of Branch::Type; any other code compares as false (null against null aside).
enum : std::uint8_t {
  CompareEqual = 0,
  CompareLess = 1,
  CompareGreater = 2,
  CompareLessOrEqual = 3,
  CompareGreaterOrEqual = 4,
  CompareNotEqual = 5,
};

// The kind of a decides and b is converted to it. A null a holds exactly when b is null, under
// every code. Texts: codes 0 and 5 compare exactly; codes 1 to 4 order the texts ignoring the case
// of the ASCII letters only. Kinds other than null, integer, text and real compare as false.
bool CompareValues(const TData& a, const TData& b, std::uint8_t code);

class Branch {
 public:
  void inCompare(TData& d, std::uint16_t index);

  std::uint8_t Type = CompareEqual;
  TData Op1;
  TData Op2;
  TLink getOp2;
  TLink getOp1;
  TLink outTrue;
  TLink outFalse;
};

}  // namespace rcf
