// The built-in names of the formula language: the constants "pi" and "e", 34 functions and six
// reserved keywords, as one table of {name, arity, compute}. Private to the evaluator, which reads
// a call's arguments by the arity and then computes.
#pragma once

#include <cstdint>
#include <string_view>

namespace rcf::formula_detail {

enum class Arity : std::uint8_t {
  Constant,   // no brackets: compute gives the value
  One,        // exactly one argument
  OneOrStep,  // one, or two: the second is a step, 1 when omitted
  Two,        // exactly two
  TwoOrMore,  // two or more: compute folds each further argument into the value so far
  Refused,    // a keyword: never an operand
};

// Where a computation runs: the element's angle factor, and the position its failures are
// reported at (the token after the last argument).
struct CallSite {
  double AngleFactor;
  std::int16_t Pos;
};

using Compute = double (*)(const CallSite& at, double x, double s);

struct Builtin {
  std::string_view Name;  // lower case
  Arity Args;
  Compute Value;
};

// The entry of a name written in any mix of case; null when the name is not built in.
const Builtin* FindBuiltin(std::string_view name);

}  // namespace rcf::formula_detail
