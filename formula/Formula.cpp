// The formula element: properties, the calculation step, argument reads with their fallback to
// the value that came with inCalc, the error record and the error box.
#include "formula/Formula.h"

#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/DebugBox.h"
#include "runtime/Extended.h"
#include "runtime/NumberText.h"

namespace rcf {

namespace {

constexpr std::string_view ErrorRecordText = "MathParse Exception";

bool Failed(std::int16_t kind) { return kind == ErrorSyntax || kind == ErrorCalculation; }

}  // namespace

Formula::Formula() : formulaText_(1, EndMarker) {}

void Formula::SetArgCount(std::int32_t n) {
  argCount_ = n < 0 ? 0 : n;
  const auto size = static_cast<std::size_t>(argCount_);
  getArg_.resize(size);
  argCache_.resize(size);
  argFetched_.resize(size);
  ++textVersion_;
}

void Formula::SetFormulaText(std::string_view s) {
  formulaText_.assign(s);
  formulaText_.push_back(EndMarker);
  ++textVersion_;
}

void Formula::SetDefaultValue(double d) {
  defaultValue_ = d;
  lastResult_ = d;
  errorKind_ = ErrorNone;
  errorPos_ = -1;
}

void Formula::SetAngleUnit(int unit) { angleFactor_ = unit == 0 ? 1 : DegreesFactor; }

void Formula::inCalc(TData& d, std::uint16_t /*index*/) {
  CopyRecord(storedInput_, d);
  Calculate();
  // The chain behind the incoming value belongs to the caller and ends with this call.
  storedInput_.Next = nullptr;
  if (errorKind_ == ErrorNone) {
    if (resultIsReal_) {
      FireReal(outResult, lastResult_);
    } else {
      FireInt(outResult, RoundToInt32(lastResult_));
    }
  } else if (outError.Linked()) {
    FireInt(outError, errorKind_);
  } else {
    ShowDebugText(ErrorMessage(errorKind_, ErrorPositionText()));
  }
}

void Formula::Calculate() {
  // A failed evaluation leaves LastResult as it was; the next one starts from the default.
  if (Failed(errorKind_)) lastResult_ = defaultValue_;
  errorKind_ = ErrorNone;
  EvalState state;
  state.FormulaText = formulaText_;
  state.ArgCount = argCount_;
  state.AngleFactor = angleFactor_;
  state.ExternalFuncIndex = externalFuncIndex_;
  state.LastResult = lastResult_;
  state.ArgCache = argCache_.data();
  state.ArgFetched = argFetched_.data();
  state.Recorded = &recording_;
  state.TextVersion = textVersion_;
  const EvalResult result = Evaluate(state, *this);
  if (result.Ok) {
    errorPos_ = -1;
    lastResult_ = result.Value;
  } else {
    errorKind_ = result.ErrorKind;
    errorPos_ = result.ErrorPos;
  }
}

void Formula::varResult(TData& d, std::uint16_t /*index*/) {
  if (Failed(errorKind_)) {
    MakeNull(d);
    d.IntValue = errorKind_;
    d.StrValue = ErrorRecordText;
  } else if (resultIsReal_) {
    MakeReal(d, lastResult_);
  } else {
    MakeInt(d, RoundToInt32(lastResult_));
  }
}

void Formula::FetchArgument(std::int32_t n, TData& out) {
  const TLink& point = getArg_[static_cast<std::size_t>(n) - 1];
  if (point.Linked()) {
    Dispatch().Pull(point, out);
    if (out.Kind != KindUnlinked) return;
  }
  TakeStoredInput(out);
}

// Out of line, so that a linked read, the common case, stays a short call.
void Formula::TakeStoredInput(TData& out) {
  // Unlinked: the first value that came with inCalc, which then moves on to the next value of
  // its chain, or to null when there is none.
  out = storedInput_;
  out.Next = nullptr;
  if (storedInput_.Next != nullptr) {
    TData rest = *storedInput_.Next;
    storedInput_ = std::move(rest);
  } else {
    storedInput_ = TData{};
  }
}

ArraySource* Formula::ArrayArgument(std::int32_t n) {
  return PullArray(getArg_[static_cast<std::size_t>(n) - 1]);
}

MatrixSource* Formula::MatrixArgument(std::int32_t n) {
  return PullMatrix(getArg_[static_cast<std::size_t>(n) - 1]);
}

void Formula::PullArgument(std::int32_t n, TData& d) {
  PullRaw(d, getArg_[static_cast<std::size_t>(n) - 1]);
}

std::string Formula::ErrorPositionText() const { return PositionText(formulaText_, errorPos_); }

std::string PositionText(std::string_view text, int pos) {
  std::int32_t line = 1;
  std::int32_t column = 1;
  const std::size_t end = pos < 0 ? 0 : std::min(static_cast<std::size_t>(pos), text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\r') {
      ++line;
      column = 1;
      if (i + 1 < end && text[i + 1] == '\n') ++i;
    } else {
      ++column;
    }
  }
  return IntToText(line) + ":" + IntToText(column);
}

std::string ErrorMessage(std::int16_t kind, std::string_view positionText) {
  std::string message;
  if (kind == ErrorSyntax) {
    message = "Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в строке:позиции - "_cp;
  } else {
    message = "Ошибка вычисления в элементе MathParser\r\nОбнаружена в строке:позиции - "_cp;
  }
  message += positionText;
  return message;
}

}  // namespace rcf
