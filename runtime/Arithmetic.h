// Arithmetic: one operation on two real operands, multiply or divide, firing its own result.
//   inOperation -> reads the first operand (getOp1, else Op1 when not 0, else the incoming value)
//                  and then the second (getOp2, else Op2, else the next incoming value), computes
//                  in extended precision, rounds to a double, keeps it as Result and FIRES it on
//                  outResult itself (a real, or an integer when ResultType is 0): what is linked
//                  behind outResult runs before inOperation returns. A zero divisor, or a result
//                  beyond the double range, keeps Default as Result and fires a null on outError
//                  instead; nothing goes to outResult then.
//   varResult   -> answers null after a failure, else Result (real, or integer for ResultType 0).
//   Operation, Op1, Op2, ResultType, Default, AngleMode -> stored settings only.
//
// inOperation is not a member: a link to it is made with LinkOperation(index), which picks the
// handler of the Operation set at that moment (multiply for 2, divide for 3); the handler never
// looks at Operation again. Any other code gives an empty link, so nothing happens.
#pragma once

#include <cstdint>

#include "runtime/Link.h"

namespace rcf {

class Arithmetic {
 public:
  enum : std::uint8_t { Multiply = 2, Divide = 3 };

  TLink LinkOperation(std::uint16_t index);
  void varResult(TData& d, std::uint16_t index);

  // Sets Default and Result to x and clears Failed.
  void SetDefault(double x);
  // 0: angles in radians (factor 1); anything else: degrees (factor pi/180).
  void SetAngleMode(std::uint8_t mode);

  bool Failed() const { return failed_; }
  double Result() const { return result_; }
  double Default() const { return default_; }
  double AngleFactor() const { return angleFactor_; }

  std::uint8_t Operation = Multiply;
  double Op1 = 0.0;
  double Op2 = 0.0;
  std::uint8_t ResultType = 0;  // 0: results leave as integers; otherwise as reals
  TLink outResult;
  TLink outError;
  TLink getOp1;
  TLink getOp2;

 private:
  void multiply(TData& d, std::uint16_t index);
  void divide(TData& d, std::uint16_t index);
  void succeed(double result);
  void fail();

  bool failed_ = false;
  double result_ = 0.0;
  double default_ = 0.0;
  double angleFactor_ = 1.0;
};

}  // namespace rcf
