// The recorded program: what the first complete scan of a formula text did, as a postfix list of
// steps (operand loads, argument reads, operations, built-in calls), each with the position it
// fails at, ending in the result or in the failure the scan ended on. Replaying it has the same
// observable behaviour as scanning the text again. Private to the evaluator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formula/Builtins.h"
#include "formula/Evaluator.h"

namespace rcf::formula_detail {

// What a token means to the grammar; names get one only when they are keywords. The steps of a
// program keep it as their operator.
enum Op : std::uint8_t {
  OpNone,
  OpLParen,
  OpRParen,
  OpStar,
  OpPlus,
  OpComma,
  OpMinus,
  OpSlash,
  OpLBracket,
  OpRBracket,
  OpCaret,
  OpTilde,
  OpLess,  // comparisons: OpLess..OpNotEqual
  OpGreater,
  OpEqual,
  OpLessEqual,
  OpGreaterEqual,
  OpNotEqual,
  OpBitAnd,  // bit operators: OpBitAnd..OpShiftRight
  OpBitOr,
  OpBitXor,
  OpShiftLeft,
  OpShiftRight,
  OpAnd,  // keywords
  OpOr,
  OpXor,
  OpNot,
  OpDiv,
  OpMod,
};

enum class Code : std::uint8_t {
  Const,   // push value
  Last,    // push %0
  Fetch,   // first plain read of argument a in this evaluation: read, cache, push
  Cached,  // later plain read of argument a: push the cached value
  Negate,  // the sign of a sum's first product
  Add,     // the two-operand steps below pop w and v and push the result
  Subtract,
  Multiply,
  Divide,
  AddConst,  // the four steps above with a constant right operand in value: [v] -> [v op value]
  SubtractConst,
  MultiplyConst,
  DivideConst,
  FetchAdd,  // the four with a Fetch of argument a as right operand; the read fails at pos2
  FetchSubtract,
  FetchMultiply,
  FetchDivide,
  CachedAdd,  // the four with a Cached read of argument a as right operand
  CachedSubtract,
  CachedMultiply,
  CachedDivide,
  IntDivide,  // "div"
  Modulo,     // "mod"
  Power,
  PowerConst,    // Power with a constant exponent in value; sub 1: it is the integer a
  Bits,          // sub: the bit operator
  Logic,         // sub: "and", "or" or "xor"
  CompareFirst,  // sub: the comparison; [a b] -> [holds b]
  CompareNext,   // [holds a b] -> [holds' b]
  CompareEnd,    // [holds b] -> [1 or 0]
  CompareOnly,   // CompareFirst and CompareEnd in one: [a b] -> [1 or 0]
  Not,
  Complement,    // "~"
  Builtin,       // sub arguments (1 or 2) -> builtin's value
  ArrayObject,   // push the array of argument a
  ArrayRead,     // [index array] -> item
  MatrixObject,  // push the matrix of argument a
  MatrixRead,    // [column matrix row] -> cell
  Call,          // pop b values, pull argument a with them (the call form)
  External,      // pop b values, pull point a with names[c] in front (failing at pos2)
  Fail,          // fail with kind sub
  End,           // the result is on top
};

struct Instr {
  explicit Instr(Code c) : code(c) {}

  Code code;
  std::uint8_t sub = 0;
  std::int16_t pos = 0;   // the position a failure of this step is reported at
  std::int16_t pos2 = 0;  // where External's unanswered name or FetchAdd..FetchDivide's read fails
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  union {
    double value = 0;
    const Builtin* builtin;
  };
};

class Program {
 public:
  // Remembers state's text and settings without a recording: the first evaluation of a text is
  // a plain scan, so that a text that changes at every evaluation costs no more than that.
  void Remember(const EvalState& state);
  // Starts a recording of state's text; the program is incomplete until Finish.
  void Start(const EvalState& state);
  // Whether this program belongs to state's text and settings (recorded or only remembered). The
  // owner's version number answers without a look at the text.
  bool Matches(const EvalState& state) const {
    if (state.TextVersion != 0 && state.TextVersion == version_) return true;
    return argCount_ == state.ArgCount && externalFuncIndex_ == state.ExternalFuncIndex &&
           text_ == state.FormulaText;
  }
  // Takes over the owner's new number for the same text and settings.
  void Renumber(std::uint64_t version) { version_ = version; }
  // While a scan of the text runs, an evaluation begun inside it (an argument's source evaluated
  // the same element again) is nested: it must scan on its own and leave this program alone. A
  // recording made by a scan that had a nested evaluation inside is not kept: the nested one
  // cleared the scan's read flags, so the recorded reads are not those of the text.
  bool Scanning() const { return scanning_; }
  void BeginScan() {
    scanning_ = true;
    disturbed_ = false;
  }
  void Disturb() { disturbed_ = true; }
  void EndScan() {
    scanning_ = false;
    if (disturbed_) complete_ = false;
  }
  void Emit(const Instr& instr);
  std::int32_t AddName(std::string name) {
    names_.push_back(std::move(name));
    return static_cast<std::int32_t>(names_.size()) - 1;
  }
  void Finish() { complete_ = true; }
  bool Complete() const { return complete_; }
  std::uint64_t Version() const { return version_; }

  EvalResult Replay(const EvalState& state, ArgumentSource& source) const;

 private:
  std::vector<Instr> code_;
  std::vector<std::string> names_;
  std::string text_;
  std::uint64_t version_ = 0;
  std::int32_t argCount_ = 0;
  std::int32_t externalFuncIndex_ = 0;
  int depth_ = 0;
  int maxDepth_ = 0;
  bool complete_ = false;
  bool scanning_ = false;
  bool disturbed_ = false;
};

// The steps the scanner and the program share.
double Power(double v, double w, std::int16_t pos);
// Power for an exponent w that is the 32-bit integer n: the reciprocal of the base first, then
// PowerBySquaring (runtime/Extended.h), failing where the result is stored.
double IntegralPower(double v, std::int32_t n, std::int16_t pos);
double BitOperation(std::uint8_t op, double v, double w, std::int16_t pos);
double IntegerDivision(bool modulo, double v, double w, std::int16_t pos);
bool Compare(double a, std::uint8_t op, double b);
bool IsErrorRecord(const TData& d);
// Pulls data point `point` with the multi-value made of head and then the reals of values. The
// answer is left in head and returned as a real (0 when nothing answered).
double PullWithValues(ArgumentSource& source, std::int32_t point, TData& head, const double* values,
                      std::size_t count);

}  // namespace rcf::formula_detail
