// The evaluator's working parts shared by the grammar (Evaluator.cpp) and the built-in table
// (Builtins.cpp): the scanner over the formula text, the current token, the failure thrown at
// the failing token, and the rounding rule R.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "formula/Evaluator.h"
#include "runtime/Extended.h"

namespace rcf::formula_detail {

// Thrown where an evaluation fails; caught once, in Evaluate.
struct FormulaFailure {
  std::int16_t kind;
  std::int16_t pos;
};

enum class TokenKind : std::uint8_t {
  Nothing,
  Name,
  Integer,
  Real,
  Hex,
  Argument,
  Symbol,
  Comparison,
  BitOperator,
};

// What a token means to the grammar; names get one only when they are keywords.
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

struct Token {
  TokenKind kind = TokenKind::Nothing;
  Op op = OpNone;
  int start = 0;  // 0-based index of the first character
  int end = 0;    // one past the last character
};

class Parser {
 public:
  Parser(const EvalState& state, ArgumentSource& source);

  // Reads the next token.
  void Next();
  // logic := comparison {("and" | "or" | "xor") comparison}, entered with the token before it
  // current.
  double Expression();

  const Token& token() const { return token_; }
  // The current token as written (letters not lowered).
  std::string_view TokenText() const {
    return {text_ + token_.start, static_cast<std::size_t>(token_.end - token_.start)};
  }
  double AngleFactor() const { return state_.AngleFactor; }

  // Fails the evaluation at the current token.
  [[noreturn]] void Fail(std::int16_t kind) const { throw FormulaFailure{kind, Pos()}; }
  std::int16_t Pos() const { return static_cast<std::int16_t>(token_.start); }

  // R: to the nearest 64-bit integer, halves to even; outside the 64-bit range a calculation
  // error at the current token.
  std::int64_t Round(Extended x) const {
    const Extended r = std::nearbyint(x);  // the default mode: to nearest, ties to even
    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    if (!(r >= -Limit && r < Limit)) Fail(ErrorCalculation);
    return static_cast<std::int64_t>(r);
  }
  // Rounds an extended result to a double; an infinity or a NaN is a calculation error here.
  double Store(Extended x) const {
    const double d = static_cast<double>(x);
    if (!std::isfinite(d)) Fail(ErrorCalculation);
    return d;
  }

 private:
  [[gnu::always_inline]] double Comparison();
  [[gnu::always_inline]] double Sum();
  [[gnu::always_inline]] double Product();
  [[gnu::always_inline]] double Powers();
  [[gnu::always_inline]] double BitOperations();
  [[gnu::always_inline]] double Primary();
  [[gnu::always_inline]] void Scan();
  void ScanLong(const unsigned char* s);
  double FetchArgument(std::int32_t n);
  double ArgumentForm(std::int32_t n);
  double ExternalName(bool& readNext);
  double PullWithValues(std::int32_t point, TData& head, const double* values, std::size_t count);
  double Power(double v, double w) const;

  const EvalState& state_;
  ArgumentSource& source_;
  const char* text_;
  const unsigned char* next_;  // the scan position
  Token token_;
  int depth_ = 0;
};

}  // namespace rcf::formula_detail
