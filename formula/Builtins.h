// The built-in names of the formula language: the constants "pi" and "e", 34 functions and six
// reserved keywords, looked up by the primary rule while a name is the current token.
#pragma once

#include "formula/Parser.h"

namespace rcf::formula_detail {

// With a name current: false when the name is not built in. Otherwise reads the call (for a
// function, up to and including its ")"), computes the value or fails, and leaves the last token
// it used current; the primary reads on from there.
bool EvaluateBuiltin(Parser& parser, double& value);

}  // namespace rcf::formula_detail
