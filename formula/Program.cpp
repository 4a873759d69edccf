// Recording and replaying a formula's program, and the arithmetic steps the scanner and the
// program share, so that both compute and fail alike.
#include "formula/Program.h"

#include <exception>
#include <memory>

#include "formula/Checks.h"

namespace rcf::formula_detail {

namespace {

// The formula language's products in a power: rounded to extended precision, an infinity let
// through to the result, where StoreAt fails on it.
constexpr auto Unchecked = [](Extended a, Extended b) { return a * b; };

// How many values each step takes from the stack and leaves on it.
int StackEffect(const Instr& instr) {
  switch (instr.code) {
    case Code::Const:
    case Code::Last:
    case Code::Fetch:
    case Code::Cached:
    case Code::ArrayObject:
    case Code::MatrixObject:
      return 1;
    case Code::Negate:
    case Code::AddConst:
    case Code::SubtractConst:
    case Code::MultiplyConst:
    case Code::DivideConst:
    case Code::Not:
    case Code::Complement:
    case Code::CompareNext:  // [holds a b] -> [holds b]
    case Code::Fail:
    case Code::End:
      return instr.code == Code::CompareNext ? -1 : 0;
    case Code::CompareFirst:  // [a b] -> [holds b]
      return 0;
    case Code::Builtin:
      return 1 - instr.sub;
    case Code::Call:
      return 1 - instr.b;
    case Code::External:
      return 1 - instr.b;
    case Code::MatrixRead:
      return -2;
    default:  // the two-operand steps, CompareEnd, ArrayRead
      return -1;
  }
}

union Slot {
  double value;
  void* object;
};

}  // namespace

namespace {

constexpr double TwoTo31 = 2147483648.0;

// Whether the exponent w is the 32-bit integer n. n is R(w) cut to 32 bits: inside the 32-bit
// range n equals w exactly when w is integral; outside it never does.
bool IntegralExponent(double w, std::int32_t& n) {
  if (!(w >= -TwoTo31 && w < TwoTo31)) return false;
  n = static_cast<std::int32_t>(w);
  return n == w;
}

}  // namespace

double Power(double v, double w, std::int16_t pos) {
  std::int32_t n = 0;
  if (IntegralExponent(w, n)) return IntegralPower(v, n, pos);
  // R must still fail beyond the 64-bit range.
  if (!(w >= -TwoTo31 && w < TwoTo31)) RoundAt(w, pos);
  if (v == 0 && w > 0) return 0;
  // e^(w·ln v): the logarithm of a negative base is invalid, that of a zero base divides by zero.
  // For a positive base the library's power is that value to the last place, and far cheaper.
  if (v <= 0) FailAt(ErrorCalculation, pos);
  return StoreAt(std::pow(v, w), pos);
}

double IntegralPower(double v, std::int32_t n, std::int16_t pos) {
  if (n > 0) return StoreAt(PowerBySquaring(v, static_cast<std::uint64_t>(n), Unchecked), pos);
  // The reciprocal first: a zero base under an exponent of 0 or less divides by zero.
  if (v == 0) FailAt(ErrorCalculation, pos);
  const Extended reciprocal = 1 / static_cast<Extended>(v);
  return StoreAt(
      PowerBySquaring(reciprocal, static_cast<std::uint64_t>(-std::int64_t{n}), Unchecked), pos);
}

double BitOperation(std::uint8_t op, double v, double w, std::int16_t pos) {
  const auto a = static_cast<std::uint64_t>(RoundAt(v, pos));
  const auto b = static_cast<std::uint64_t>(RoundAt(w, pos));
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
  return static_cast<double>(static_cast<std::int64_t>(r));
}

double IntegerDivision(bool modulo, double v, double w, std::int16_t pos) {
  const std::int64_t a = RoundAt(v, pos);
  const std::int64_t b = RoundAt(w, pos);
  if (b == 0) FailAt(ErrorCalculation, pos);
  if (b == -1 && a == INT64_MIN) {
    // The one quotient beyond the 64-bit range is 2^63, which a double still holds; the
    // remainder is 0. Neither is an integer operation here: the hardware would trap.
    return modulo ? 0 : 9223372036854775808.0;
  }
  return static_cast<double>(modulo ? a % b : a / b);
}

bool Compare(double a, std::uint8_t op, double b) {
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

bool IsErrorRecord(const TData& d) {
  return d.Kind == KindNull && d.StrValue == "MathParse Exception";
}

// The chained records are ours, so they live here whatever the answering element did with head.
double PullWithValues(ArgumentSource& source, std::int32_t point, TData& head, const double* values,
                      std::size_t count) {
  std::vector<TData> rest(count);
  for (std::size_t i = 0; i < count; ++i) {
    MakeReal(rest[i], values[i]);
    if (i + 1 < count) rest[i].Next = &rest[i + 1];
  }
  head.Next = rest.empty() ? nullptr : rest.data();
  source.PullArgument(point, head);
  if (head.Kind == KindNull || head.Kind == KindUnlinked) return 0;
  return AsReal(head);
}

void Program::Remember(const EvalState& state) {
  text_.assign(state.FormulaText);
  version_ = state.TextVersion;
  argCount_ = state.ArgCount;
  externalFuncIndex_ = state.ExternalFuncIndex;
  complete_ = false;
}

void Program::Start(const EvalState& state) {
  Remember(state);
  code_.clear();
  names_.clear();
  depth_ = 0;
  maxDepth_ = 0;
}

namespace {

// The program has no jumps, so the step right before an arithmetic step pushed that step's right
// operand whenever it is a load: a constant or a plain read then becomes part of the arithmetic
// step, which saves a dispatch and a stack slot.
Code Fused(Code operand, Code operation) {
  // Rows: the operand's load; columns: add, subtract, multiply, divide.
  static constexpr Code Table[3][4] = {
      {Code::AddConst, Code::SubtractConst, Code::MultiplyConst, Code::DivideConst},
      {Code::FetchAdd, Code::FetchSubtract, Code::FetchMultiply, Code::FetchDivide},
      {Code::CachedAdd, Code::CachedSubtract, Code::CachedMultiply, Code::CachedDivide},
  };
  int column = 0;
  switch (operation) {
    case Code::Add:
      column = 0;
      break;
    case Code::Subtract:
      column = 1;
      break;
    case Code::Multiply:
      column = 2;
      break;
    case Code::Divide:
      column = 3;
      break;
    default:
      return operation;
  }
  switch (operand) {
    case Code::Const:
      return Table[0][column];
    case Code::Fetch:
      return Table[1][column];
    case Code::Cached:
      return Table[2][column];
    default:
      return operation;
  }
}

}  // namespace

void Program::Emit(const Instr& instr) {
  if (!code_.empty()) {
    Instr& last = code_.back();
    if (last.code == Code::Const && instr.code == Code::Power) {
      // The exponent is known: whether it is an integer is settled once, here.
      const double w = last.value;
      last = instr;
      last.code = Code::PowerConst;
      last.value = w;
      std::int32_t n = 0;
      if (IntegralExponent(w, n)) {
        last.sub = 1;
        last.a = n;
      }
      --depth_;
      return;
    }
    if (last.code == Code::CompareFirst && instr.code == Code::CompareEnd) {
      last.code = Code::CompareOnly;  // one comparison: its result is the value
      --depth_;
      return;
    }
    const Code fused = Fused(last.code, instr.code);
    if (fused != instr.code) {
      // The load's operand stays: value for a constant, a (and its position in pos2) for a read.
      last.code = fused;
      last.sub = instr.sub;
      last.pos2 = last.pos;
      last.pos = instr.pos;
      --depth_;  // the load's slot is not needed; the depth counted for it stays, which is harmless
      return;
    }
  }
  code_.push_back(instr);
  depth_ += StackEffect(instr);
  if (depth_ > maxDepth_) maxDepth_ = depth_;
}

namespace {

// A plain read that did not bring a real: an error record fails the evaluation at pos, anything
// else is converted. Out of line: the replay's loop keeps only the common case.
[[gnu::noinline]] double NotReal(const TData& value, std::int16_t pos) {
  if (IsErrorRecord(value)) FailAt(value.IntValue > 0 ? ErrorCalculation : ErrorSyntax, pos);
  return AsReal(value);
}

// The four arithmetic steps, with the scanner's rounding and failures.
template <int K>
inline double Arithmetic(double v, double w, std::int16_t pos) {
  if constexpr (K == 0) return StoreAt(static_cast<Extended>(v) + w, pos);
  if constexpr (K == 1) return StoreAt(static_cast<Extended>(v) - w, pos);
  if constexpr (K == 2) return StoreAt(static_cast<Extended>(v) * w, pos);
  if constexpr (K == 3) {
    if (w == 0) FailAt(ErrorCalculation, pos);
    return StoreAt(static_cast<Extended>(v) / w, pos);
  }
}

}  // namespace

EvalResult Program::Replay(const EvalState& state, ArgumentSource& source) const {
  constexpr int SmallStack = 32;
  Slot small[SmallStack];
  std::unique_ptr<Slot[]> large;
  Slot* sp = small;
  if (maxDepth_ > SmallStack) {
    large = std::make_unique<Slot[]>(static_cast<std::size_t>(maxDepth_));
    sp = large.get();
  }
  EvalResult result;
  TData value;
  bool fetchUsed = false;
  // The first plain read of an argument: it is cached for the later reads of this evaluation,
  // which the recording knows as Cached steps (so no flags are kept here).
  auto fetch = [&](std::int32_t n, std::int16_t pos) {
    // One record serves every read of this replay; it is made fresh before each.
    if (fetchUsed) MakeFresh(value);
    fetchUsed = true;
    double x = 0;
    try {
      source.FetchArgument(n, value);
      x = value.Kind == KindReal ? value.RealValue : NotReal(value, pos);
    } catch (const std::exception&) {
      // A failure of the answering element or of the conversion comes at the read, also when
      // the read is part of an arithmetic step.
      FailAt(ErrorCalculation, pos);
    }
    state.ArgCache[static_cast<std::size_t>(n) - 1] = x;
    return x;
  };
  auto cached = [&](std::int32_t n) { return state.ArgCache[static_cast<std::size_t>(n) - 1]; };
  const Instr* ip = code_.data();
  try {
    for (;; ++ip) {
      switch (ip->code) {
        case Code::Const:
          (sp++)->value = ip->value;
          break;
        case Code::Last:
          (sp++)->value = state.LastResult;
          break;
        case Code::Fetch:
          (sp++)->value = fetch(ip->a, ip->pos);
          break;
        case Code::Cached:
          (sp++)->value = cached(ip->a);
          break;
        case Code::Negate:
          sp[-1].value = -sp[-1].value;
          break;
        case Code::Add:
          --sp;
          sp[-1].value = Arithmetic<0>(sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::Subtract:
          --sp;
          sp[-1].value = Arithmetic<1>(sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::Multiply:
          --sp;
          sp[-1].value = Arithmetic<2>(sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::Divide:
          --sp;
          sp[-1].value = Arithmetic<3>(sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::AddConst:
          sp[-1].value = Arithmetic<0>(sp[-1].value, ip->value, ip->pos);
          break;
        case Code::SubtractConst:
          sp[-1].value = Arithmetic<1>(sp[-1].value, ip->value, ip->pos);
          break;
        case Code::MultiplyConst:
          sp[-1].value = Arithmetic<2>(sp[-1].value, ip->value, ip->pos);
          break;
        case Code::DivideConst:
          sp[-1].value = Arithmetic<3>(sp[-1].value, ip->value, ip->pos);
          break;
        case Code::FetchAdd:
          sp[-1].value = Arithmetic<0>(sp[-1].value, fetch(ip->a, ip->pos2), ip->pos);
          break;
        case Code::FetchSubtract:
          sp[-1].value = Arithmetic<1>(sp[-1].value, fetch(ip->a, ip->pos2), ip->pos);
          break;
        case Code::FetchMultiply:
          sp[-1].value = Arithmetic<2>(sp[-1].value, fetch(ip->a, ip->pos2), ip->pos);
          break;
        case Code::FetchDivide:
          sp[-1].value = Arithmetic<3>(sp[-1].value, fetch(ip->a, ip->pos2), ip->pos);
          break;
        case Code::CachedAdd:
          sp[-1].value = Arithmetic<0>(sp[-1].value, cached(ip->a), ip->pos);
          break;
        case Code::CachedSubtract:
          sp[-1].value = Arithmetic<1>(sp[-1].value, cached(ip->a), ip->pos);
          break;
        case Code::CachedMultiply:
          sp[-1].value = Arithmetic<2>(sp[-1].value, cached(ip->a), ip->pos);
          break;
        case Code::CachedDivide:
          sp[-1].value = Arithmetic<3>(sp[-1].value, cached(ip->a), ip->pos);
          break;
        case Code::IntDivide:
        case Code::Modulo:
          --sp;
          sp[-1].value =
              IntegerDivision(ip->code == Code::Modulo, sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::Power:
          --sp;
          sp[-1].value = Power(sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::PowerConst:
          // x^2 by squaring is one product: x rounded to extended, times x.
          if (ip->sub != 0 && ip->a == 2) {
            sp[-1].value = Arithmetic<2>(sp[-1].value, sp[-1].value, ip->pos);
          } else {
            sp[-1].value = ip->sub != 0 ? IntegralPower(sp[-1].value, ip->a, ip->pos)
                                        : Power(sp[-1].value, ip->value, ip->pos);
          }
          break;
        case Code::Bits:
          --sp;
          sp[-1].value = BitOperation(ip->sub, sp[-1].value, sp[0].value, ip->pos);
          break;
        case Code::Logic: {
          --sp;
          const bool a = sp[-1].value != 0;
          const bool b = sp[0].value != 0;
          const bool r = ip->sub == OpAnd ? (a && b) : ip->sub == OpOr ? (a || b) : (a != b);
          sp[-1].value = r ? 1 : 0;
          break;
        }
        case Code::CompareFirst:
          sp[-2].value = Compare(sp[-2].value, ip->sub, sp[-1].value) ? 1 : 0;
          break;
        case Code::CompareNext:
          --sp;
          if (!Compare(sp[-1].value, ip->sub, sp[0].value)) sp[-2].value = 0;
          sp[-1] = sp[0];
          break;
        case Code::CompareEnd:
          --sp;
          break;
        case Code::CompareOnly:
          --sp;
          sp[-1].value = Compare(sp[-1].value, ip->sub, sp[0].value) ? 1 : 0;
          break;
        case Code::Not:
          sp[-1].value = sp[-1].value == 0 ? 1 : 0;
          break;
        case Code::Complement:
          sp[-1].value = static_cast<double>(~RoundAt(sp[-1].value, ip->pos));
          break;
        case Code::Builtin: {
          const CallSite at{state.AngleFactor, ip->pos};
          if (ip->sub == 1) {
            sp[-1].value = ip->builtin->Value(at, sp[-1].value, 1);
          } else {
            --sp;
            sp[-1].value = ip->builtin->Value(at, sp[-1].value, sp[0].value);
          }
          break;
        }
        case Code::ArrayObject: {
          ArraySource* array = source.ArrayArgument(ip->a);
          if (array == nullptr) FailAt(ErrorCalculation, ip->pos);
          (sp++)->object = array;
          break;
        }
        case Code::ArrayRead: {
          --sp;
          TData item;
          if (!static_cast<ArraySource*>(sp[0].object)->ReadItem(sp[-1].value, item)) {
            FailAt(ErrorCalculation, ip->pos);
          }
          sp[-1].value = AsReal(item);
          break;
        }
        case Code::MatrixObject: {
          MatrixSource* matrix = source.MatrixArgument(ip->a);
          if (matrix == nullptr) FailAt(ErrorCalculation, ip->pos);
          (sp++)->object = matrix;
          break;
        }
        case Code::MatrixRead: {
          sp -= 2;
          const std::int64_t column = RoundAt(sp[-1].value, ip->pos);
          const std::int64_t row = RoundAt(sp[1].value, ip->pos);
          TData cell;
          static_cast<MatrixSource*>(sp[0].object)
              ->ReadItem(static_cast<std::int32_t>(static_cast<std::uint32_t>(column)),
                         static_cast<std::int32_t>(static_cast<std::uint32_t>(row)), cell);
          if (IsNull(cell)) FailAt(ErrorCalculation, ip->pos);
          sp[-1].value = AsReal(cell);
          break;
        }
        case Code::Call: {
          sp -= ip->b;
          double values[64];
          std::vector<double> many;
          double* v = values;
          if (ip->b > 64) {
            many.resize(static_cast<std::size_t>(ip->b));
            v = many.data();
          }
          for (std::int32_t i = 0; i < ip->b; ++i) v[i] = sp[i].value;
          TData head;
          MakeReal(head, v[0]);
          const double answer =
              PullWithValues(source, ip->a, head, v + 1, static_cast<std::size_t>(ip->b) - 1);
          if (head.Kind == KindNull || head.Kind == KindUnlinked) {
            FailAt(ErrorCalculation, ip->pos);
          }
          (sp++)->value = answer;
          break;
        }
        case Code::External: {
          sp -= ip->b;
          std::vector<double> values(static_cast<std::size_t>(ip->b));
          for (std::int32_t i = 0; i < ip->b; ++i)
            values[static_cast<std::size_t>(i)] = sp[i].value;
          TData head;
          MakeText(head, names_[static_cast<std::size_t>(ip->c)]);
          const double answer = PullWithValues(source, ip->a, head, values.data(), values.size());
          if (head.Kind == KindNull || head.Kind == KindUnlinked) FailAt(ErrorSyntax, ip->pos2);
          (sp++)->value = answer;
          break;
        }
        case Code::Fail:
          FailAt(ip->sub, ip->pos);
        case Code::End:
          result.Ok = true;
          result.Value = sp[-1].value;
          return result;
      }
    }
  } catch (const FormulaFailure& failure) {
    result.ErrorKind = failure.kind;
    result.ErrorPos = failure.pos;
  } catch (const std::exception&) {
    // A floating-point failure, or any failure raised while another element answered a pull.
    result.ErrorKind = ErrorCalculation;
    result.ErrorPos = ip->pos;
  }
  return result;
}

}  // namespace rcf::formula_detail
