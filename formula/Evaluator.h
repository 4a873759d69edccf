// The formula evaluator's entry point: scans a formula text and computes its value in the same
// pass, from the first character. A caller that evaluates the same text again may hand in a
// Recording: the second evaluation of a text scans it and records what it did, later evaluations
// replay that, with the same value, failure and reads of the data points as a scan would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/Data.h"

namespace rcf {

// Appended to every formula text; the scanner always stops on it.
inline constexpr char EndMarker = '\x01';

// The scan position is 16-bit signed and 1-based, so a formula text holds at most this many
// characters including the end marker. A longer text fails at once with a syntax error at
// MaxFormulaLength, the first index the scan position cannot reach.
inline constexpr std::size_t MaxFormulaLength = 32767;

// Level-1 expressions (the whole formula, brackets, arguments of calls and indices) nest at most
// this deep; one more fails with a syntax error at the bracket, comma or name that opens it.
// This keeps the recursion far inside any thread's stack.
inline constexpr int MaxNesting = 1000;

enum : std::int16_t { ErrorNone = -1, ErrorSyntax = 0, ErrorCalculation = 1 };

// What the evaluator asks of the element that owns the formula. n is an argument number,
// 1..ArgCount.
class ArgumentSource {
 public:
  // Plain form: the value of argument n as it came, an error record included. out is a fresh
  // null record.
  virtual void FetchArgument(std::int32_t n, TData& out) = 0;
  // Array and matrix forms: the object behind data point n, or null when there is none.
  virtual ArraySource* ArrayArgument(std::int32_t n) = 0;
  virtual MatrixSource* MatrixArgument(std::int32_t n) = 0;
  // Call form and external names: pulls data point n with the multi-value headed by d; an
  // unlinked point leaves KindUnlinked in d.
  virtual void PullArgument(std::int32_t n, TData& d) = 0;

 protected:
  ~ArgumentSource() = default;
};

namespace formula_detail {
class Program;
}
struct EvalState;
struct EvalResult;

// What a complete scan of a text did, kept for later evaluations of that text. It belongs
// to the text, the ArgCount and the ExternalFuncIndex it was recorded with: an evaluation with
// any of them changed records afresh. Another element's recording must not be shared.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(Recording&&) noexcept;
  Recording& operator=(Recording&&) noexcept;

  // Whether a complete recording is held: the next evaluation of its text replays it.
  bool Ready() const;

 private:
  friend EvalResult Evaluate(const EvalState& state, ArgumentSource& source);
  std::unique_ptr<formula_detail::Program> program_;
};

// The element's evaluation state as the evaluator sees it.
struct EvalState {
  std::string_view FormulaText;  // ends with EndMarker
  std::int32_t ArgCount = 0;
  double AngleFactor = 1;
  std::int32_t ExternalFuncIndex = 0;
  double LastResult = 0;       // the value of %0
  double* ArgCache = nullptr;  // ArgCount entries
  // ArgCount entries: which arguments a scan has read, cleared at its start. A replay does not
  // use them: its recording knows which reads come first.
  std::uint8_t* ArgFetched = nullptr;
  Recording* Recorded = nullptr;  // null: scan the text every time
  // Nonzero: the owner's number for the current FormulaText, ArgCount and ExternalFuncIndex. It
  // takes a new number whenever one of them changes, so that a recording made under the same
  // number is replayed without comparing the text. 0: the text is compared every time.
  std::uint64_t TextVersion = 0;
};

struct EvalResult {
  bool Ok = false;
  double Value = 0;
  std::int16_t ErrorKind = ErrorNone;  // ErrorSyntax or ErrorCalculation when !Ok
  std::int16_t ErrorPos = -1;          // 0-based start of the token current at the failure
};

EvalResult Evaluate(const EvalState& state, ArgumentSource& source);

}  // namespace rcf
