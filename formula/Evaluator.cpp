// The scanner and the seven grammar levels, from logic (loosest) to primaries (tightest), with the
// argument forms and external names. Values are computed while the text is scanned.
#include "formula/Evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "formula/Builtins.h"
#include "formula/Parser.h"
#include "runtime/NumberText.h"

namespace rcf {

namespace formula_detail {

namespace {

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

bool Compare(double a, Op op, double b) {
  switch (op) {
    case OpLess:
      return a < b;
    case OpGreater:
      return a > b;
    case OpLessEqual:
      return a <= b;
    case OpGreaterEqual:
      return a >= b;
    case OpEqual:
      return a == b;
    default:
      return a != b;
  }
}

// x^n by repeated squaring, every product rounded to extended precision. x is squared only while
// a higher bit of n remains, so a square beyond the extended range means a result beyond it: the
// infinity reaches the result, where Store fails on it.
Extended PowerBySquaring(Extended x, std::uint64_t n) {
  Extended result = 1;
  if (n == 0) return result;
  for (;;) {
    const bool bit = (n & 1) != 0;
    n >>= 1;
    if (bit) result *= x;
    if (n == 0) break;
    x *= x;
  }
  return result;
}

bool IsErrorRecord(const TData& d) {
  return d.Kind == KindNull && d.StrValue == "MathParse Exception";
}

}  // namespace

Parser::Parser(const EvalState& state, ArgumentSource& source)
    : state_(state),
      source_(source),
      text_(state.FormulaText.data()),
      next_(reinterpret_cast<const unsigned char*>(state.FormulaText.data())) {}

// The scanner. The end marker belongs to no token class, so every run below stops on it and
// the scan never passes the end of the text. One-character tokens, the operators between
// operands, take the short way.
inline void Parser::Scan() {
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

void Parser::Next() { Scan(); }

// Every token but the one-character ones, starting at s (blanks skipped).
void Parser::ScanLong(const unsigned char* s) {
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
double Parser::Expression() {
  if (depth_ >= MaxNesting) Fail(ErrorSyntax);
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
    }
    op = token_.op;
    if (op != OpAnd && op != OpOr && op != OpXor) break;
  }
  --depth_;
  return v;
}

// comparison := ["not"] sum {("<" | ">" | "<=" | ">=" | "=" | "<>") sum}
inline double Parser::Comparison() {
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
      chain = true;
      if (!Compare(a, op, b)) holds = false;  // every operand is evaluated all the same
    }
    a = b;
    op = token_.op;
    if (!IsComparison(op)) break;
    Scan();
  }
  double v = chain ? (holds ? 1 : 0) : a;
  if (negate) v = v == 0 ? 1 : 0;
  return v;
}

// sum := ["+" | "-"] product {("+" | "-") product}
inline double Parser::Sum() {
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
    } else {
      v = Store(op == OpPlus ? static_cast<Extended>(v) + w : static_cast<Extended>(v) - w);
    }
    op = token_.op;
    if (op != OpPlus && op != OpMinus) return v;
    Scan();
  }
}

// product := power {("*" | "/" | "div" | "mod") power}
inline double Parser::Product() {
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Powers();
    switch (op) {
      case OpNone:
        v = w;
        break;
      case OpStar:
        v = Store(static_cast<Extended>(v) * w);
        break;
      case OpSlash:
        if (w == 0) Fail(ErrorCalculation);
        v = Store(static_cast<Extended>(v) / w);
        break;
      default: {
        const std::int64_t a = Round(v);
        const std::int64_t b = Round(w);
        if (b == 0) Fail(ErrorCalculation);
        if (b == -1 && a == INT64_MIN) {
          // The one quotient beyond the 64-bit range is 2^63, which a double still holds; the
          // remainder is 0. Neither is an integer operation here: the hardware would trap.
          v = op == OpDiv ? 9223372036854775808.0 : 0;
        } else {
          v = static_cast<double>(op == OpDiv ? a / b : a % b);
        }
        break;
      }
    }
    op = token_.op;
    if (op != OpStar && op != OpSlash && op != OpDiv && op != OpMod) return v;
    Scan();
  }
}

// power := bits {"^" bits}, associating to the left
inline double Parser::Powers() {
  double v = 0;
  bool first = true;
  for (;;) {
    const double w = BitOperations();
    v = first ? w : Power(v, w);
    first = false;
    if (token_.op != OpCaret) return v;
    Scan();
  }
}

double Parser::Power(double v, double w) const {
  // n is R(w) cut to 32 bits. Inside the 32-bit range n equals w exactly when w is integral;
  // outside it never does, but R must still fail beyond the 64-bit range.
  constexpr double TwoTo31 = 2147483648.0;
  bool integral = false;
  std::int32_t n = 0;
  if (w >= -TwoTo31 && w < TwoTo31) {
    n = static_cast<std::int32_t>(w);
    integral = n == w;
  } else {
    Round(w);
  }
  if (integral) {
    if (n > 0) return Store(PowerBySquaring(v, static_cast<std::uint64_t>(n)));
    // The reciprocal first: a zero base under an exponent of 0 or less divides by zero.
    if (v == 0) Fail(ErrorCalculation);
    const Extended reciprocal = 1 / static_cast<Extended>(v);
    return Store(PowerBySquaring(reciprocal, static_cast<std::uint64_t>(-std::int64_t{n})));
  }
  if (v == 0 && w > 0) return 0;
  // e^(w·ln v): the logarithm of a negative base is invalid, that of a zero base divides by zero.
  // For a positive base the library's power is that value to the last place, and far cheaper.
  if (v <= 0) Fail(ErrorCalculation);
  return Store(std::pow(v, w));
}

// bits := primary {("&" | "|" | "!" | "<<" | ">>") primary}
inline double Parser::BitOperations() {
  double v = 0;
  Op op = OpNone;
  for (;;) {
    const double w = Primary();
    if (op == OpNone) {
      v = w;
    } else {
      const auto a = static_cast<std::uint64_t>(Round(v));
      const auto b = static_cast<std::uint64_t>(Round(w));
      const unsigned count = static_cast<unsigned>(b & 0xFF);
      std::uint64_t r = 0;
      switch (op) {
        case OpBitAnd:
          r = a & b;
          break;
        case OpBitOr:
          r = a | b;
          break;
        case OpBitXor:
          r = a ^ b;
          break;
        case OpShiftLeft:
          r = count < 64 ? a << count : 0;  // every count of 64 or more shifts all bits out
          break;
        default:
          r = count < 64 ? a >> count : 0;
          break;
      }
      v = static_cast<double>(static_cast<std::int64_t>(r));
    }
    op = token_.op;
    if (!IsBitOperator(op)) return v;
    Scan();
  }
}

// primary := ["~"] (argument | "(" logic ")" | name | literal)
inline double Parser::Primary() {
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
        break;
      }
      if (n < 0 || n > state_.ArgCount || n == state_.ExternalFuncIndex) Fail(ErrorSyntax);
      Scan();
      if (token_.op == OpLBracket || token_.op == OpLParen) {
        v = ArgumentForm(n);
        break;
      }
      // The plain form: the token after the reference is already current.
      readNext = false;
      const std::size_t k = static_cast<std::size_t>(n) - 1;
      v = state_.ArgFetched[k] != 0 ? state_.ArgCache[k] : FetchArgument(n);
      break;
    }
    case TokenKind::Integer: {
      const long length = token_.end - token_.start;
      if (length <= 15) {
        // Up to 15 digits every step of the text-to-real rule is exact: the value is the integer.
        std::int64_t n = 0;
        for (int i = token_.start; i < token_.end; ++i) n = n * 10 + (text_[i] - '0');
        v = static_cast<double>(n);
      } else {
        v = TextToReal(TokenText());
      }
      break;
    }
    case TokenKind::Real:
      v = TextToReal(TokenText());
      break;
    case TokenKind::Hex: {
      // The digits without their prefix; the low 32 bits read as a signed integer.
      const int digits = token_.start + (text_[token_.start] == '$' ? 1 : 2);
      v = HexToInt(std::string_view(text_ + digits, static_cast<std::size_t>(token_.end - digits)));
      break;
    }
    case TokenKind::Name:
      if (!EvaluateBuiltin(*this, v)) v = ExternalName(readNext);
      break;
    case TokenKind::Symbol:
      if (token_.op == OpLParen) {
        v = Expression();
        if (token_.op != OpRParen) Fail(ErrorSyntax);
        break;
      }
      Fail(ErrorSyntax);
    default:
      Fail(ErrorSyntax);
  }
  if (readNext) Scan();
  if (complement) v = static_cast<double>(~Round(v));
  return v;
}

// The plain form's read of argument n, at most once per evaluation.
double Parser::FetchArgument(std::int32_t n) {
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
double Parser::ArgumentForm(std::int32_t n) {
  if (token_.op == OpLBracket) {
    const double i = Expression();
    if (token_.op != OpComma) {
      ArraySource* array = source_.ArrayArgument(n);
      if (array == nullptr) Fail(ErrorCalculation);
      if (token_.op != OpRBracket) Fail(ErrorSyntax);
      TData item;
      if (!array->ReadItem(i, item)) Fail(ErrorCalculation);
      return AsReal(item);
    }
    MatrixSource* matrix = source_.MatrixArgument(n);
    if (matrix == nullptr) Fail(ErrorCalculation);
    const double j = Expression();
    if (token_.op != OpRBracket) Fail(ErrorSyntax);
    const std::int64_t column = Round(i);
    const std::int64_t row = Round(j);
    TData cell;
    matrix->ReadItem(static_cast<std::int32_t>(static_cast<std::uint32_t>(column)),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(row)), cell);
    if (IsNull(cell)) Fail(ErrorCalculation);
    return AsReal(cell);
  }
  std::vector<double> values;
  do {
    values.push_back(Expression());
  } while (token_.op == OpComma);
  if (token_.op != OpRParen) Fail(ErrorSyntax);
  TData head;
  MakeReal(head, values[0]);
  const double v = PullWithValues(n, head, values.data() + 1, values.size() - 1);
  if (head.Kind == KindNull || head.Kind == KindUnlinked) Fail(ErrorCalculation);
  return v;
}

// external := name ["(" logic {"," logic} ")"], answered by the ExternalFuncIndex data point
double Parser::ExternalName(bool& readNext) {
  const std::int32_t m = state_.ExternalFuncIndex;
  if (m <= 0 || m > state_.ArgCount) Fail(ErrorSyntax);
  const int nameStart = token_.start;
  TData head;
  MakeText(head, std::string(TokenText()));
  Next();
  std::vector<double> values;
  readNext = token_.op == OpLParen;
  if (readNext) {
    do {
      values.push_back(Expression());
    } while (token_.op == OpComma);
    if (token_.op != OpRParen) Fail(ErrorSyntax);
  }
  const double v = PullWithValues(m, head, values.data(), values.size());
  if (head.Kind == KindNull || head.Kind == KindUnlinked) {
    token_.start = nameStart;
    Fail(ErrorSyntax);
  }
  return v;
}

// Pulls data point `point` with the multi-value made of head and then the reals of values. The
// answer is left in head and returned as a real (0 when nothing answered). The chained records
// are ours, so they are freed here whatever the answering element did with head.
double Parser::PullWithValues(std::int32_t point, TData& head, const double* values,
                              std::size_t count) {
  std::vector<TData> rest(count);
  for (std::size_t i = 0; i < count; ++i) {
    MakeReal(rest[i], values[i]);
    if (i + 1 < count) rest[i].Next = &rest[i + 1];
  }
  head.Next = rest.empty() ? nullptr : rest.data();
  source_.PullArgument(point, head);
  if (head.Kind == KindNull || head.Kind == KindUnlinked) return 0;
  return AsReal(head);
}

}  // namespace formula_detail

EvalResult Evaluate(const EvalState& state, ArgumentSource& source) {
  using formula_detail::FormulaFailure;
  using formula_detail::Parser;
  EvalResult result;
  const std::string_view text = state.FormulaText;
  if (text.size() > MaxFormulaLength || text.empty() || text.back() != EndMarker) {
    result.ErrorKind = ErrorSyntax;
    result.ErrorPos = static_cast<std::int16_t>(std::min(text.size(), MaxFormulaLength));
    return result;
  }
  for (std::int32_t i = 0; i < state.ArgCount; ++i) state.ArgFetched[i] = 0;
  Parser parser(state, source);
  try {
    const double value = parser.Expression();
    if (static_cast<std::size_t>(parser.token().start) + 1 != text.size()) {
      parser.Fail(ErrorSyntax);
    }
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

}  // namespace rcf
