// Formula: the element that holds one formula, reads its numbered arguments through data points,
// evaluates it on request and hands the result on.
//   inCalc (any value)  -> keeps the value as StoredInput for unlinked arguments, evaluates, then
//                          fires outResult with the result (a real, or an integer when
//                          ResultIsReal is off); on a failure fires outError with the kind (0
//                          syntax, 1 calculation) instead, or, when outError is not linked, shows
//                          the "String-Debug" box with the message and the line:column position.
//                          Never both, never together with outResult.
//   varResult           -> answers the last result, or the error record after a failure; fires
//                          nothing.
//   getArg(1..ArgCount) -> pulled for %1..%N: at most once per evaluation in the plain form, again
//                          for every array, matrix or call form.
//   Property setters    -> store only; the DefaultValue setter also resets the last result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Evaluator.h"
#include "runtime/Link.h"

namespace rcf {

class Formula final : private ArgumentSource {
 public:
  Formula();

  // Resizes the data points getArg(1..n) and the argument cache; a negative count means 0.
  void SetArgCount(std::int32_t n);
  // Stores s followed by the end marker.
  void SetFormulaText(std::string_view s);
  void SetResultIsReal(bool real) { resultIsReal_ = real; }
  // Also makes d the last result and clears the error state.
  void SetDefaultValue(double d);
  // 0 radians, anything else degrees.
  void SetAngleUnit(int unit);
  // The data point that answers names outside the built-in table; 0 turns this off.
  void SetExternalFuncIndex(std::int32_t m) {
    externalFuncIndex_ = m;
    ++textVersion_;
  }

  std::int32_t ArgCount() const { return argCount_; }
  const std::string& FormulaText() const { return formulaText_; }  // with the end marker
  bool ResultIsReal() const { return resultIsReal_; }
  double DefaultValue() const { return defaultValue_; }
  double AngleFactor() const { return angleFactor_; }
  std::int32_t ExternalFuncIndex() const { return externalFuncIndex_; }

  void inCalc(TData& d, std::uint16_t index);
  void varResult(TData& d, std::uint16_t index);

  TLink outResult;
  TLink outError;
  // The data point of %n, n from 1 to ArgCount.
  TLink& getArg(std::int32_t n) { return getArg_.at(static_cast<std::size_t>(n) - 1); }

  double LastResult() const { return lastResult_; }
  std::int16_t ErrorKind() const { return errorKind_; }  // ErrorNone, ErrorSyntax, ErrorCalculation
  std::int16_t ErrorPos() const { return errorPos_; }    // -1 after a success
  // "line:column" of ErrorPos in the formula text, as the error box shows it.
  std::string ErrorPositionText() const;

 private:
  void Calculate();
  [[gnu::noinline]] void TakeStoredInput(TData& out);

  void FetchArgument(std::int32_t n, TData& out) override;
  ArraySource* ArrayArgument(std::int32_t n) override;
  MatrixSource* MatrixArgument(std::int32_t n) override;
  void PullArgument(std::int32_t n, TData& d) override;

  std::int32_t argCount_ = 0;
  std::string formulaText_;
  bool resultIsReal_ = true;
  double defaultValue_ = 0;
  double angleFactor_ = 1;
  std::int32_t externalFuncIndex_ = 0;

  std::vector<TLink> getArg_;
  std::vector<double> argCache_;
  std::vector<std::uint8_t> argFetched_;
  Recording recording_;
  std::uint64_t textVersion_ = 1;  // a new number for every change of text or settings
  double lastResult_ = 0;
  std::int16_t errorKind_ = ErrorNone;
  std::int16_t errorPos_ = -1;
  TData storedInput_;
};

// The line:column text of a 0-based position: counted over the first pos characters, a CR (with
// an LF right after it) starts a new line, every other character moves one column on.
std::string PositionText(std::string_view text, int pos);

// The message of the error box for a failure kind, position text included.
std::string ErrorMessage(std::int16_t kind, std::string_view positionText);

}  // namespace rcf
