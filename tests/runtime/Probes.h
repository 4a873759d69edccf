// Test elements for the element tests: a recorder of the events it receives and a source that
// answers pulls with a set value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Link.h"
#include "tests/Values.h"

namespace rcf::probe {

using values::Int;
using values::Null;
using values::Real;
using values::Text;
using values::Unlinked;

// "null", "int 3", "real 0.001", "str abc", "kind 21"; reals with every digit they have.
inline std::string Describe(const TData& d) {
  switch (d.Kind) {
    case KindNull:
      return "null";
    case KindInt:
      return "int " + std::to_string(d.IntValue);
    case KindStr:
      return "str " + d.StrValue;
    case KindReal: {
      char text[40];
      std::snprintf(text, sizeof text, "real %.17g", d.RealValue);
      return text;
    }
    default:
      return "kind " + std::to_string(d.Kind);
  }
}

// A method point that logs "name:value" and keeps what it saw, the record's address included.
struct Recorder {
  Recorder(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}

  void in(TData& d, std::uint16_t /*index*/) {
    log->push_back(name + ":" + Describe(d));
    seen.push_back(d);
    lastRecord = &d;
  }
  TLink link(std::uint16_t index = 0) { return MakeLink<&Recorder::in>(index, this); }

  std::vector<std::string>* log;
  std::string name;
  std::vector<TData> seen;
  const TData* lastRecord = nullptr;
};

// A variable point answering a set value (KindUnlinked plays a far end with nothing linked).
struct Source {
  Source() = default;
  explicit Source(TData v) : value(std::move(v)) {}

  void var(TData& d, std::uint16_t /*index*/) {
    ++pulls;
    lastRecord = &d;
    d = value;
  }
  TLink link(std::uint16_t index = 0) { return MakeLink<&Source::var>(index, this); }

  TData value;
  int pulls = 0;
  const TData* lastRecord = nullptr;
};

// Fixture base for tests that fire: live dispatch, and back to the inert state afterwards.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatch();
    EnableDispatch();
  }
  void TearDown() override { ResetDispatch(); }

  std::vector<std::string> log;
};

}  // namespace rcf::probe
