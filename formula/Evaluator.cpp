// The scanner and the seven grammar levels, from logic (loosest) to primaries (tightest), with the
// argument forms, built-in calls and external names. Values are computed while the text is
// scanned; a recording scan also writes down what it did, for later evaluations to replay.
#include "formula/Evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "formula/Builtins.h"
#include "formula/Checks.h"
#include "formula/Program.h"
#include "runtime/NumberText.h"

namespace rcf {

namespace formula_detail {

namespace {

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

struct Token {
  TokenKind kind = TokenKind::Nothing;
  Op op = OpNone;
  int start = 0;  // 0-based index of the first character
  int end = 0;    // one past the last character
};

enum : std::uint8_t { Blank = 1, NameStart = 2, Digit = 4, HexDigit = 8 };

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> c{};
  c['\t'] = c['\n'] = c['\r'] = c[' '] = Blank;
  for (int i = 'A'; i <= 'Z'; ++i) c[i] = NameStart;
  for (int i = 'a'; i <= 'z'; ++i) c[i] = NameStart;
  c['_'] = NameStart;
  for (int i = 192; i <= 255; ++i) c[i] = NameStart;  // the Cyrillic letters
  for (int i = '0'; i <= '9'; ++i) c[i] = Digit | HexDigit;
  for (int i = 'A'; i <= 'F'; ++i) c[i] |= HexDigit;
  for (int i = 'a'; i <= 'f'; ++i) c[i] |= HexDigit;
  return c;
}

constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();

// The tokens of one character: the symbols, "!", "&", the vertical bar, and "=" (which never
// pairs). "<" and ">" may pair and take the long way.
constexpr std::array<Op, 256> MakeSingleOps() {
  std::array<Op, 256> s{};
  s['!'] = OpBitXor;
  s['&'] = OpBitAnd;
  s['|'] = OpBitOr;
  s['='] = OpEqual;
  s['('] = OpLParen;
  s[')'] = OpRParen;
  s['*'] = OpStar;
  s['+'] = OpPlus;
  s[','] = OpComma;
  s['-'] = OpMinus;
  s['/'] = OpSlash;
  s['['] = OpLBracket;
  s[']'] = OpRBracket;
  s['^'] = OpCaret;
  s['~'] = OpTilde;
  return s;
}

constexpr std::array<Op, 256> SingleOps = MakeSingleOps();

bool Is(unsigned char c, std::uint8_t cls) { return (Classes[c] & cls) != 0; }

// Matches a name against a lower-case keyword in any mix of case. Or-ing 0x20 lowers "A".."Z"
// and maps no other byte onto a letter, so nothing else can match.
bool IsKeyword(const unsigned char* s, const char* word, int length) {
  for (int i = 0; i < length; ++i) {
    if ((s[i] | 0x20) != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

Op KeywordOf(const unsigned char* s, long length) {
  if (length == 2) return IsKeyword(s, "or", 2) ? OpOr : OpNone;
  if (length != 3) return OpNone;
  switch (s[0] | 0x20) {
    case 'a':
      return IsKeyword(s, "and", 3) ? OpAnd : OpNone;
    case 'x':
      return IsKeyword(s, "xor", 3) ? OpXor : OpNone;
    case 'n':
      return IsKeyword(s, "not", 3) ? OpNot : OpNone;
    case 'd':
      return IsKeyword(s, "div", 3) ? OpDiv : OpNone;
    case 'm':
      return IsKeyword(s, "mod", 3) ? OpMod : OpNone;
    default:
      return OpNone;
  }
}

bool IsComparison(Op op) { return op >= OpLess && op <= OpNotEqual; }
bool IsBitOperator(Op op) { return op >= OpBitAnd && op <= OpShiftRight; }

// The scanner-evaluator. With Record, it also writes every step into a program: the failures
// that follow from the text alone (syntax, a literal beyond the double range) end the program
// complete; a failure that depends on a value leaves it incomplete, and the text is scanned again
// next time. Without Record it is the plain rescanning evaluator, the definition of the language.
template <bool Record>
class Parser {
 public:
  Parser(const EvalState& state, ArgumentSource& source, Program* program)
      : state_(state),
        source_(source),
        program_(program),
        text_(state.FormulaText.data()),
        next_(reinterpret_cast<const unsigned char*>(state.FormulaText.data())) {}

  // logic := comparison {("and" | "or" | "xor") comparison}, entered with the token before it
  // current.
  double Logic();

  const Token& token() const { return token_; }
  std::int16_t Pos() const { return static_cast<std::int16_t>(token_.start); }

  // Fails at the current token for a reason the text alone gives.
  [[noreturn]] void SyntaxError() { Stop(ErrorSyntax); }
  // Ends a recording: the evaluation ends here whatever the values.
  void Finish(Code code, std::uint8_t sub = 0) {
    if constexpr (Record) {
      Instr end(code);
      end.sub = sub;
      end.pos = Pos();
      program_->Emit(end);
      program_->Finish();
    }
  }

 private:
  [[noreturn]] void Stop(std::int16_t kind) {
    Finish(Code::Fail, static_cast<std::uint8_t>(kind));
    FailAt(kind, Pos());
  }
  // Fails at the current token for a reason a value gives.
  [[noreturn]] void Fail(std::int16_t kind) const { FailAt(kind, Pos()); }
  void Emit(Code code, std::uint8_t sub = 0, std::int32_t a = 0, std::int32_t b = 0) {
    if constexpr (Record) {
      Instr instr(code);
      instr.sub = sub;
      instr.pos = Pos();
      instr.a = a;
      instr.b = b;
      program_->Emit(instr);
    }
  }
  void EmitConst(double v) {
    if constexpr (Record) {
      Instr instr(Code::Const);
      instr.value = v;
      program_->Emit(instr);
    }
  }

  [[gnu::always_inline]] double Comparison();
  [[gnu::always_inline]] double Sum();
  [[gnu::always_inline]] double Product();
  [[gnu::always_inline]] double Power();
  [[gnu::always_inline]] double Bits();
  [[gnu::always_inline]] double Primary();
  [[gnu::always_inline]] void Scan();
  void ScanLong(const unsigned char* s);
  double Literal();
  double FetchArgument(std::int32_t n);
  double ArgumentForm(std::int32_t n);
  double BuiltinCall(const Builtin& builtin);
  double ExternalName(bool& readNext);
  std::string_view TokenText() const {
    return {text_ + token_.start, static_cast<std::size_t>(token_.end - token_.start)};
  }

  const EvalState& state_;
  ArgumentSource& source_;
  Program* program_;
  const char* text_;
  const unsigned char* next_;  // the scan position
  Token token_;
  int depth_ = 0;
};

// The scanner. The end marker belongs to no token class, so every run below stops on it and
// the scan never passes the end of the text. One-character tokens, the operators between
// operands, take the short way.
template <bool Record>
inline void Parser<Record>::Scan() {
  const unsigned char* s = next_;
  while (Is(*s, Blank)) ++s;
  const unsigned char c = *s;
  const Op op = SingleOps[c];
  if (op != OpNone) {
    token_.kind = op >= OpBitAnd ? TokenKind::BitOperator
                  : op >= OpLess ? TokenKind::Comparison
                                 : TokenKind::Symbol;
    token_.op = op;
    token_.start = static_cast<int>(s - reinterpret_cast<const unsigned char*>(text_));
    token_.end = token_.start + 1;
    next_ = s + 1;
    return;
  }
  // Argument references and plain integers, the usual operands, are short as well.
  if (c == '%' || (Is(c, Digit) && c != '0')) {
    const unsigned char* p = s + 1;
    while (Is(*p, Digit)) ++p;
    if (c == '%' ? p > s + 1 : (*p != '.' && (*p | 0x20) != 'e')) {
      const auto* base = reinterpret_cast<const unsigned char*>(text_);
      token_.kind = c == '%' ? TokenKind::Argument : TokenKind::Integer;
      token_.op = OpNone;
      token_.start = static_cast<int>(s - base);
      token_.end = static_cast<int>(p - base);
      next_ = p;
      return;
    }
  }
  ScanLong(s);
}

// Every token but the one-character ones, starting at s (blanks skipped).
template <bool Record>
void Parser<Record>::ScanLong(const unsigned char* s) {
  const auto* base = reinterpret_cast<const unsigned char*>(text_);
  token_.start = static_cast<int>(s - base);
  token_.op = OpNone;
  const unsigned char c = *s;
  const unsigned char* p = s + 1;
  if (Is(c, NameStart)) {
    while (Is(*p, NameStart | Digit)) ++p;
    token_.kind = TokenKind::Name;
    token_.op = KeywordOf(s, p - s);
  } else if ((c == '0' && *p == 'x') || c == '$') {
    // A hexadecimal literal; "0x" takes a lower-case x only ("0X" reads as 0 and a name).
    if (c == '0') ++p;
    const unsigned char* digits = p;
    while (Is(*p, HexDigit)) ++p;
    token_.kind = p > digits ? TokenKind::Hex : TokenKind::Nothing;
  } else if (Is(c, Digit) || c == '.') {
    p = s;
    while (Is(*p, Digit)) ++p;
    bool point = false;
    if (*p == '.') {
      point = true;
      ++p;
      while (Is(*p, Digit)) ++p;
    }
    if (point && p - s == 1) {
      token_.kind = TokenKind::Nothing;  // a lone "."
    } else {
      token_.kind = point ? TokenKind::Real : TokenKind::Integer;
      if (*p == 'E' || *p == 'e') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (Is(*p, Digit)) {
          while (Is(*p, Digit)) ++p;
          token_.kind = TokenKind::Real;
        } else {
          token_.kind = TokenKind::Nothing;
        }
      }
    }
  } else if (c == '%') {
    while (Is(*p, Digit)) ++p;
    token_.kind = p > s + 1 ? TokenKind::Argument : TokenKind::Nothing;
  } else if (c == '<') {
    token_.kind = TokenKind::Comparison;
    token_.op = OpLess;
    if (*p == '=') {
      token_.op = OpLessEqual;
      ++p;
    } else if (*p == '>') {
      token_.op = OpNotEqual;
      ++p;
    } else if (*p == '<') {
      token_.kind = TokenKind::BitOperator;
      token_.op = OpShiftLeft;
      ++p;
    }
  } else if (c == '>') {
    token_.kind = TokenKind::Comparison;
    token_.op = OpGreater;
    if (*p == '=') {
      token_.op = OpGreaterEqual;
      ++p;
    } else if (*p == '>') {
      token_.kind = TokenKind::BitOperator;
      token_.op = OpShiftRight;
      ++p;
    }
  } else {
    // Nothing takes this character (the end marker among them): the scan stays here, so every
    // later read returns the same token.
    token_.kind = TokenKind::Nothing;
    p = s;
  }
  token_.end = static_cast<int>(p - base);
  next_ = p;
}

// logic := comparison {("and" | "or" | "xor") comparison}
//
// Each level calls the next one from a single place, so that the levels from here down to the
// primary fold into this one function: one call per bracket, not seven per operand.
template <bool Record>
double Parser<Record>::Logic() {
  if (depth_ >= MaxNesting) SyntaxError();
  ++depth_;
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Comparison();  // both operands always: no short cut
    if (op == OpNone) {
      v = w;
    } else {
      const bool a = v != 0;
      const bool b = w != 0;
      const bool r = op == OpAnd ? (a && b) : op == OpOr ? (a || b) : (a != b);
      v = r ? 1 : 0;
      Emit(Code::Logic, op);
    }
    op = token_.op;
    if (op != OpAnd && op != OpOr && op != OpXor) break;
  }
  --depth_;
  return v;
}

// comparison := ["not"] sum {("<" | ">" | "<=" | ">=" | "=" | "<>") sum}
template <bool Record>
inline double Parser<Record>::Comparison() {
  Scan();
  bool negate = false;
  if (token_.op == OpNot) {
    negate = true;
    Scan();
  }
  double a = 0;
  bool chain = false;
  bool holds = true;
  Op op = OpNone;
  for (;;) {
    const double b = Sum();
    if (op != OpNone) {
      Emit(chain ? Code::CompareNext : Code::CompareFirst, op);
      chain = true;
      if (!Compare(a, op, b)) holds = false;  // every operand is evaluated all the same
    }
    a = b;
    op = token_.op;
    if (!IsComparison(op)) break;
    Scan();
  }
  double v = a;
  if (chain) {
    v = holds ? 1 : 0;
    Emit(Code::CompareEnd);
  }
  if (negate) {
    v = v == 0 ? 1 : 0;
    Emit(Code::Not);
  }
  return v;
}

// sum := ["+" | "-"] product {("+" | "-") product}
template <bool Record>
inline double Parser<Record>::Sum() {
  bool negative = false;
  if (token_.op == OpPlus || token_.op == OpMinus) {
    negative = token_.op == OpMinus;
    Scan();
  }
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Product();
    if (op == OpNone) {
      v = negative ? -w : w;  // the sign belongs to the first product only
      if (negative) Emit(Code::Negate);
    } else {
      Emit(op == OpPlus ? Code::Add : Code::Subtract);
      v = StoreAt(op == OpPlus ? static_cast<Extended>(v) + w : static_cast<Extended>(v) - w,
                  Pos());
    }
    op = token_.op;
    if (op != OpPlus && op != OpMinus) return v;
    Scan();
  }
}

// product := power {("*" | "/" | "div" | "mod") power}
template <bool Record>
inline double Parser<Record>::Product() {
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Power();
    switch (op) {
      case OpNone:
        v = w;
        break;
      case OpStar:
        Emit(Code::Multiply);
        v = StoreAt(static_cast<Extended>(v) * w, Pos());
        break;
      case OpSlash:
        Emit(Code::Divide);
        if (w == 0) Fail(ErrorCalculation);
        v = StoreAt(static_cast<Extended>(v) / w, Pos());
        break;
      default:
        Emit(op == OpDiv ? Code::IntDivide : Code::Modulo);
        v = IntegerDivision(op == OpMod, v, w, Pos());
        break;
    }
    op = token_.op;
    if (op != OpStar && op != OpSlash && op != OpDiv && op != OpMod) return v;
    Scan();
  }
}

// power := bits {"^" bits}, associating to the left
template <bool Record>
inline double Parser<Record>::Power() {
  double v = 0;
  bool first = true;
  for (;;) {
    const double w = Bits();
    if (first) {
      v = w;
    } else {
      Emit(Code::Power);
      v = formula_detail::Power(v, w, Pos());
    }
    first = false;
    if (token_.op != OpCaret) return v;
    Scan();
  }
}

// bits := primary {("&" | "|" | "!" | "<<" | ">>") primary}
template <bool Record>
inline double Parser<Record>::Bits() {
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Primary();
    if (op == OpNone) {
      v = w;
    } else {
      Emit(Code::Bits, op);
      v = BitOperation(op, v, w, Pos());
    }
    op = token_.op;
    if (!IsBitOperator(op)) return v;
    Scan();
  }
}

// primary := ["~"] (argument | "(" logic ")" | call | external | literal)
template <bool Record>
inline double Parser<Record>::Primary() {
  bool complement = false;
  if (token_.op == OpTilde) {
    complement = true;
    Scan();
  }
  double v = 0;
  bool readNext = true;
  switch (token_.kind) {
    case TokenKind::Argument: {
      std::uint32_t digits = 0;  // modulo 2^32, as the text-to-integer rule has it
      for (int i = token_.start + 1; i < token_.end; ++i) {
        digits = digits * 10 + static_cast<std::uint32_t>(text_[i] - '0');
      }
      const auto n = static_cast<std::int32_t>(digits);
      if (n == 0) {
        v = state_.LastResult;
        Emit(Code::Last);
        break;
      }
      if (n < 0 || n > state_.ArgCount || n == state_.ExternalFuncIndex) SyntaxError();
      Scan();
      if (token_.op == OpLBracket || token_.op == OpLParen) {
        v = ArgumentForm(n);
        break;
      }
      // The plain form: the token after the reference is already current.
      readNext = false;
      const std::size_t k = static_cast<std::size_t>(n) - 1;
      if (state_.ArgFetched[k] != 0) {
        v = state_.ArgCache[k];
        Emit(Code::Cached, 0, n);
      } else {
        v = FetchArgument(n);
      }
      break;
    }
    case TokenKind::Integer:
    case TokenKind::Real:
    case TokenKind::Hex:
      v = Literal();
      break;
    case TokenKind::Name:
      if (const Builtin* builtin = FindBuiltin(TokenText())) {
        v = BuiltinCall(*builtin);
      } else {
        v = ExternalName(readNext);
      }
      break;
    case TokenKind::Symbol:
      if (token_.op == OpLParen) {
        v = Logic();
        if (token_.op != OpRParen) SyntaxError();
        break;
      }
      SyntaxError();
    default:
      SyntaxError();
  }
  if (readNext) Scan();
  if (complement) {
    Emit(Code::Complement);
    v = static_cast<double>(~RoundAt(v, Pos()));
  }
  return v;
}

// A literal's value depends on its text alone; one beyond the double range fails at it.
template <bool Record>
double Parser<Record>::Literal() {
  double v = 0;
  if (token_.kind == TokenKind::Hex) {
    // The digits without their prefix; the low 32 bits read as a signed integer.
    const int digits = token_.start + (text_[token_.start] == '$' ? 1 : 2);
    v = HexToInt(std::string_view(text_ + digits, static_cast<std::size_t>(token_.end - digits)));
  } else if (token_.kind == TokenKind::Integer && token_.end - token_.start <= 15) {
    // Up to 15 digits every step of the text-to-real rule is exact: the value is the integer.
    std::int64_t n = 0;
    for (int i = token_.start; i < token_.end; ++i) n = n * 10 + (text_[i] - '0');
    v = static_cast<double>(n);
  } else {
    try {
      v = TextToReal(TokenText());
    } catch (const FloatFailure&) {
      Stop(ErrorCalculation);
    }
  }
  EmitConst(v);
  return v;
}

// The plain form's read of argument n, at most once per evaluation.
template <bool Record>
double Parser<Record>::FetchArgument(std::int32_t n) {
  Emit(Code::Fetch, 0, n);
  TData value;
  source_.FetchArgument(n, value);
  if (IsErrorRecord(value)) Fail(value.IntValue > 0 ? ErrorCalculation : ErrorSyntax);
  const std::size_t k = static_cast<std::size_t>(n) - 1;
  state_.ArgCache[k] = value.Kind == KindReal ? value.RealValue : AsReal(value);
  state_.ArgFetched[k] = 1;
  return state_.ArgCache[k];
}

// The array, matrix and call forms of argument n, with "[" or "(" current:
//   "[" logic "]"  |  "[" logic "," logic "]"  |  "(" logic {"," logic} ")"
template <bool Record>
double Parser<Record>::ArgumentForm(std::int32_t n) {
  if (token_.op == OpLBracket) {
    const double i = Logic();
    if (token_.op != OpComma) {
      Emit(Code::ArrayObject, 0, n);
      ArraySource* array = source_.ArrayArgument(n);
      if (array == nullptr) Fail(ErrorCalculation);
      if (token_.op != OpRBracket) SyntaxError();
      Emit(Code::ArrayRead);
      TData item;
      if (!array->ReadItem(i, item)) Fail(ErrorCalculation);
      return AsReal(item);
    }
    Emit(Code::MatrixObject, 0, n);
    MatrixSource* matrix = source_.MatrixArgument(n);
    if (matrix == nullptr) Fail(ErrorCalculation);
    const double j = Logic();
    if (token_.op != OpRBracket) SyntaxError();
    Emit(Code::MatrixRead);
    const std::int64_t column = RoundAt(i, Pos());
    const std::int64_t row = RoundAt(j, Pos());
    TData cell;
    matrix->ReadItem(static_cast<std::int32_t>(static_cast<std::uint32_t>(column)),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(row)), cell);
    if (IsNull(cell)) Fail(ErrorCalculation);
    return AsReal(cell);
  }
  std::vector<double> values;
  do {
    values.push_back(Logic());
  } while (token_.op == OpComma);
  if (token_.op != OpRParen) SyntaxError();
  Emit(Code::Call, 0, n, static_cast<std::int32_t>(values.size()));
  TData head;
  MakeReal(head, values[0]);
  const double v = PullWithValues(source_, n, head, values.data() + 1, values.size() - 1);
  if (head.Kind == KindNull || head.Kind == KindUnlinked) Fail(ErrorCalculation);
  return v;
}

// call := name                                      (a constant)
//       | name "(" logic ")"                        (one argument)
//       | name "(" logic ["," logic] ")"            (an optional step)
//       | name "(" logic "," logic ")"              (two)
//       | name "(" logic "," logic {"," logic} ")"  (two or more)
// A keyword is no operand. The value is computed before the closing bracket is checked: a failing
// computation is reported at the token after the last argument, whatever it is.
template <bool Record>
double Parser<Record>::BuiltinCall(const Builtin& builtin) {
  if (builtin.Args == Arity::Refused) SyntaxError();
  if (builtin.Args == Arity::Constant) {
    const double v = builtin.Value(CallSite{state_.AngleFactor, Pos()}, 0, 0);
    EmitConst(v);
    return v;
  }
  Scan();
  if (token_.op != OpLParen) SyntaxError();
  const double x = Logic();
  double s = 1;
  std::uint8_t count = 1;
  if (builtin.Args != Arity::One) {
    if (token_.op == OpComma) {
      s = Logic();
      count = 2;
    } else if (builtin.Args != Arity::OneOrStep) {
      SyntaxError();
    }
  }
  const auto emit = [&](std::uint8_t arguments) {
    if constexpr (Record) {
      Instr instr(Code::Builtin);
      instr.sub = arguments;
      instr.pos = Pos();
      instr.builtin = &builtin;
      program_->Emit(instr);
    }
  };
  emit(count);
  double v = builtin.Value(CallSite{state_.AngleFactor, Pos()}, x, s);
  if (builtin.Args == Arity::TwoOrMore) {
    while (token_.op == OpComma) {
      const double w = Logic();
      emit(2);
      v = builtin.Value(CallSite{state_.AngleFactor, Pos()}, v, w);
    }
  }
  if (token_.op != OpRParen) SyntaxError();
  return v;
}

// external := name ["(" logic {"," logic} ")"], answered by the ExternalFuncIndex data point
template <bool Record>
double Parser<Record>::ExternalName(bool& readNext) {
  const std::int32_t m = state_.ExternalFuncIndex;
  if (m <= 0 || m > state_.ArgCount) SyntaxError();
  const int nameStart = token_.start;
  TData head;
  MakeText(head, std::string(TokenText()));
  Scan();
  std::vector<double> values;
  readNext = token_.op == OpLParen;
  if (readNext) {
    do {
      values.push_back(Logic());
    } while (token_.op == OpComma);
    if (token_.op != OpRParen) SyntaxError();
  }
  if constexpr (Record) {
    Instr instr(Code::External);
    instr.pos = Pos();
    instr.pos2 = static_cast<std::int16_t>(nameStart);
    instr.a = m;
    instr.b = static_cast<std::int32_t>(values.size());
    instr.c = program_->AddName(head.StrValue);
    program_->Emit(instr);
  }
  const double v = PullWithValues(source_, m, head, values.data(), values.size());
  if (head.Kind == KindNull || head.Kind == KindUnlinked) {
    token_.start = nameStart;
    Fail(ErrorSyntax);
  }
  return v;
}

// One evaluation by scanning; with Record, program receives the recording.
template <bool Record>
EvalResult ScanText(const EvalState& state, ArgumentSource& source, Program* program) {
  // The scan keeps its own record of the arguments read; a replay knows them from the recording.
  if (state.ArgCount > 0)
    std::memset(state.ArgFetched, 0, static_cast<std::size_t>(state.ArgCount));
  EvalResult result;
  Parser<Record> parser(state, source, program);
  try {
    const double value = parser.Logic();
    if (static_cast<std::size_t>(parser.token().start) + 1 != state.FormulaText.size()) {
      parser.SyntaxError();
    }
    parser.Finish(Code::End);
    result.Ok = true;
    result.Value = value;
  } catch (const FormulaFailure& failure) {
    result.ErrorKind = failure.kind;
    result.ErrorPos = failure.pos;
  } catch (const std::exception&) {
    // A floating-point failure, or any failure raised while another element answered a pull.
    result.ErrorKind = ErrorCalculation;
    result.ErrorPos = parser.Pos();
  }
  return result;
}

}  // namespace

}  // namespace formula_detail

Recording::Recording() = default;
Recording::~Recording() = default;
Recording::Recording(Recording&&) noexcept = default;
Recording& Recording::operator=(Recording&&) noexcept = default;

bool Recording::Ready() const { return program_ && program_->Complete(); }

namespace {

// Every evaluation but the replay of an unchanged, numbered text.
[[gnu::noinline]] EvalResult EvaluateText(const EvalState& state, ArgumentSource& source,
                                          std::unique_ptr<formula_detail::Program>* recording) {
  using formula_detail::Program;
  EvalResult result;
  const std::string_view text = state.FormulaText;
  if (text.size() > MaxFormulaLength || text.empty() || text.back() != EndMarker) {
    result.ErrorKind = ErrorSyntax;
    result.ErrorPos = static_cast<std::int16_t>(std::min(text.size(), MaxFormulaLength));
    return result;
  }
  if (recording == nullptr) return formula_detail::ScanText<false>(state, source, nullptr);
  std::unique_ptr<Program>& program = *recording;
  if (!program) program = std::make_unique<Program>();
  if (program->Scanning()) {
    // Nested inside a scan of this element: a plain scan, which touches no recording.
    program->Disturb();
    return formula_detail::ScanText<false>(state, source, nullptr);
  }
  // The scan's flag is lowered however the scan ends.
  struct ScanGuard {
    Program& program;
    explicit ScanGuard(Program& p) : program(p) { program.BeginScan(); }
    ~ScanGuard() { program.EndScan(); }
  };
  if (!program->Matches(state)) {
    program->Remember(state);
    ScanGuard guard(*program);
    return formula_detail::ScanText<false>(state, source, nullptr);
  }
  program->Renumber(state.TextVersion);
  if (program->Complete()) return program->Replay(state, source);
  // The second evaluation of the text records; one that fails on a value leaves the recording
  // incomplete, and the next evaluation scans and records again.
  program->Start(state);
  ScanGuard guard(*program);
  return formula_detail::ScanText<true>(state, source, program.get());
}

}  // namespace

EvalResult Evaluate(const EvalState& state, ArgumentSource& source) {
  if (state.Recorded == nullptr) return EvaluateText(state, source, nullptr);
  // The common case, kept short: the text and settings under this number were recorded.
  const formula_detail::Program* program = state.Recorded->program_.get();
  if (program != nullptr && state.TextVersion != 0 && program->Complete() &&
      program->Version() == state.TextVersion) {
    return program->Replay(state, source);
  }
  return EvaluateText(state, source, &state.Recorded->program_);
}

}  // namespace rcf
