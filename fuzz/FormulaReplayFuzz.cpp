// Differential fuzzing of the formula engine: every generated formula runs through the rescanning
// evaluator and through a recording (scanned first, recorded second, then replayed), which must
// agree on the result's bits, the failure kind and position, and the sequence of reads of the data
// points; a recording made with other argument values is replayed on these too. Input: one settings
// byte, then the formula text and up to four argument texts separated by NUL bytes. An argument
// text "!0" or "!1" is an error record of that kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Evaluator.h"
#include "fuzz/FuzzInput.h"
#include "runtime/Extended.h"

namespace {

using Trace = std::vector<std::string>;

struct Array final : rcf::ArraySource {
  Trace* trace;
  bool ReadItem(double index, rcf::TData& out) override {
    trace->push_back("item " + std::to_string(index));
    if (!(index >= -4 && index <= 4)) return false;
    rcf::MakeReal(out, index * 3);
    return true;
  }
};

struct Matrix final : rcf::MatrixSource {
  Trace* trace;
  void ReadItem(std::int32_t column, std::int32_t row, rcf::TData& out) override {
    trace->push_back("cell " + std::to_string(column) + " " + std::to_string(row));
    if (column >= 0 && column < 3 && row >= 0 && row < 3) rcf::MakeInt(out, 10 * column + row);
  }
};

// Argument n answers its text; point 1 may hold an array, point 2 a matrix; pulls with values
// answer their sum times n, a name beginning with "n" gets no answer and one beginning with "x"
// fails inside the answering element.
struct Source final : rcf::ArgumentSource {
  std::vector<std::string> texts;
  std::uint8_t settings = 0;
  Trace trace;
  Array array;
  Matrix matrix;

  Source() {
    array.trace = &trace;
    matrix.trace = &trace;
  }
  void FetchArgument(std::int32_t n, rcf::TData& out) override {
    trace.push_back("fetch " + std::to_string(n));
    const std::string& text = texts[static_cast<std::size_t>(n) - 1];
    if (text.size() == 2 && text[0] == '!') {
      rcf::MakeNull(out);
      out.IntValue = text[1] - '0';
      out.StrValue = "MathParse Exception";
    } else {
      rcf::MakeText(out, text);
    }
  }
  rcf::ArraySource* ArrayArgument(std::int32_t n) override {
    trace.push_back("array " + std::to_string(n));
    return n == 1 && (settings & 8) != 0 ? &array : nullptr;
  }
  rcf::MatrixSource* MatrixArgument(std::int32_t n) override {
    trace.push_back("matrix " + std::to_string(n));
    return n == 2 && (settings & 16) != 0 ? &matrix : nullptr;
  }
  void PullArgument(std::int32_t n, rcf::TData& d) override {
    std::string line = "pull " + std::to_string(n);
    double sum = 0;
    for (const rcf::TData* v = &d; v != nullptr; v = v->Next) {
      line += " " + rcf::AsText(*v);
      if (v->Kind == rcf::KindReal) sum += v->RealValue;
    }
    trace.push_back(line);
    if ((settings & 32) == 0) {
      d.Kind = rcf::KindUnlinked;
    } else if (d.Kind == rcf::KindStr && !d.StrValue.empty() && d.StrValue[0] == 'n') {
      rcf::MakeNull(d);
    } else if (d.Kind == rcf::KindStr && !d.StrValue.empty() && d.StrValue[0] == 'x') {
      throw rcf::FloatFailure(rcf::FloatFailure::Kind::Invalid);
    } else {
      rcf::MakeReal(d, sum * n);
    }
  }
};

struct Outcome {
  rcf::EvalResult result;
  Trace trace;
};

Outcome Run(const std::string& text, Source& source, rcf::Recording* recording, double last) {
  const auto count = static_cast<std::int32_t>(source.texts.size());
  std::vector<double> cache(source.texts.size());
  std::vector<std::uint8_t> fetched(source.texts.size(), 1);  // cleared by the evaluator
  rcf::EvalState state;
  state.FormulaText = text;
  state.ArgCount = count;
  state.AngleFactor = (source.settings & 1) != 0 ? 0.017453292519943295 : 1;
  state.ExternalFuncIndex = (source.settings >> 1) & 3;
  state.LastResult = last;
  state.ArgCache = cache.data();
  state.ArgFetched = fetched.data();
  state.Recorded = recording;
  source.trace.clear();
  Outcome outcome{rcf::Evaluate(state, source), source.trace};
  return outcome;
}

void Compare(const Outcome& scanned, const Outcome& other, const char* path) {
  const rcf::EvalResult& a = scanned.result;
  const rcf::EvalResult& b = other.result;
  const bool same = a.Ok == b.Ok && std::memcmp(&a.Value, &b.Value, sizeof a.Value) == 0 &&
                    a.ErrorKind == b.ErrorKind && a.ErrorPos == b.ErrorPos &&
                    scanned.trace == other.trace;
  if (same) return;
  std::fprintf(stderr, "%s differs: ok %d/%d value %.17g/%.17g kind %d/%d pos %d/%d\n", path, a.Ok,
               b.Ok, a.Value, b.Value, a.ErrorKind, b.ErrorKind, a.ErrorPos, b.ErrorPos);
  for (const std::string& line : scanned.trace) std::fprintf(stderr, "  scan:  %s\n", line.c_str());
  for (const std::string& line : other.trace)
    std::fprintf(stderr, "  %s: %s\n", path, line.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Source source;
  source.settings = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<std::string_view> parts = rcf::fuzz::FormulaParts(input);
  for (std::size_t i = 1; i < parts.size(); ++i) source.texts.emplace_back(parts[i]);
  const std::string text = std::string(parts[0]) + rcf::EndMarker;

  rcf::Recording recording;
  const double last = (source.settings & 64) != 0 ? 2.5 : 0;
  const Outcome first = Run(text, source, &recording, last);  // a new text is scanned only
  const Outcome recorded = Run(text, source, &recording, last);
  const Outcome replayed = Run(text, source, &recording, last);
  // A different %0 for the next replay: the recording must read it afresh.
  const Outcome replayedAgain = Run(text, source, &recording, last + 1);
  const Outcome scanned = Run(text, source, nullptr, last);
  const Outcome scannedAgain = Run(text, source, nullptr, last + 1);
  Compare(scanned, first, "first evaluation");
  Compare(scanned, recorded, "recording");
  Compare(scanned, replayed, "replay");
  Compare(scannedAgain, replayedAgain, "replay with another %0");

  // A recording made while every argument was 2 replays the arguments as they are now: reads
  // that fail, divisors that became 0 and the like must fail as the scan does.
  Source other;
  other.settings = source.settings;
  other.texts.assign(source.texts.size(), "2");
  rcf::Recording elsewhere;
  Run(text, other, &elsewhere, last);
  Run(text, other, &elsewhere, last);
  if (elsewhere.Ready()) {
    Compare(scanned, Run(text, source, &elsewhere, last),
            "replay of a recording with other values");
  }
  return 0;
}
