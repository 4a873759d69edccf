// Runs one evaluation through the rescanning evaluator and through a recording, made on the
// second evaluation of the text and replayed on the third, and checks that the three agree: the
// value bit for bit, the failure kind and position, and the trace of the data points read.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formula/Evaluator.h"

namespace rcf::both_paths {

struct Outcome {
  EvalResult result;
  std::vector<std::string> trace;  // the reads of data points, in order
};

inline void ExpectSame(const Outcome& scanned, const Outcome& other, const std::string& formula,
                       const char* path) {
  const EvalResult& a = scanned.result;
  const EvalResult& b = other.result;
  EXPECT_EQ(a.Ok, b.Ok) << formula << " (" << path << ")";
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Value), std::bit_cast<std::uint64_t>(b.Value))
      << formula << " (" << path << "): " << a.Value << " vs " << b.Value;
  EXPECT_EQ(a.ErrorKind, b.ErrorKind) << formula << " (" << path << ")";
  EXPECT_EQ(a.ErrorPos, b.ErrorPos) << formula << " (" << path << ")";
  EXPECT_EQ(scanned.trace, other.trace) << formula << " (" << path << ")";
}

// run(recording) evaluates once from the same starting state: with a null recording by
// rescanning, otherwise through it. The rescanning run comes last, so the caller's fixture is
// left as one rescanning evaluation leaves it.
//
// runWith(recording, v), when given, evaluates the same text with every argument the real v. A
// recording made that way is replayed on run's arguments too: a replay must also agree with the
// scan when the values differ from the recording's (a read that fails, a divisor that became 0).
inline EvalResult Evaluate(const std::string& formula,
                           const std::function<Outcome(Recording*)>& run,
                           const std::function<Outcome(Recording*, double)>& runWith = nullptr) {
  std::optional<Outcome> crossed;
  if (runWith) {
    for (const double v : {2.0, 0.5, -3.0, 7.0}) {
      Recording other;
      runWith(&other, v);  // scanned only
      runWith(&other, v);  // recorded
      if (other.Ready()) {
        crossed = run(&other);
        break;
      }
    }
  }
  Recording recording;
  const Outcome first = run(&recording);  // a new text is scanned only
  const Outcome recorded = run(&recording);
  // A scan that succeeded, or failed by the text alone, leaves a complete recording.
  const bool ready = recording.Ready();
  const Outcome replayed = run(&recording);
  const Outcome scanned = run(nullptr);
  if (scanned.result.Ok) {
    EXPECT_TRUE(ready) << formula << ": nothing recorded";
  }
  ExpectSame(scanned, first, formula, "first evaluation");
  ExpectSame(scanned, recorded, formula, "recording");
  ExpectSame(scanned, replayed, formula, ready ? "replay" : "second recording");
  if (crossed) ExpectSame(scanned, *crossed, formula, "replay of a recording with other values");
  return scanned.result;
}

}  // namespace rcf::both_paths
