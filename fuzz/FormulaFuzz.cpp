// Fuzzes the formula evaluator through the formula element: the input is a formula text and up
// to four argument texts separated by NUL bytes. Exactly one of result and error must come out,
// and a result is always a finite number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Formula.h"
#include "fuzz/FuzzInput.h"
#include "runtime/Link.h"

namespace {

struct TextArgument {
  std::string text;
  void varText(rcf::TData& d, std::uint16_t) { rcf::MakeText(d, text); }
};

struct Catcher {
  int fired = 0;
  rcf::TData value;
  void in(rcf::TData& d, std::uint16_t) {
    ++fired;
    value = d;
  }
};

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rcf::EnableDispatch();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = rcf::fuzz::FormulaParts(input);
  std::vector<TextArgument> args;
  for (std::size_t i = 1; i < parts.size(); ++i) args.push_back({std::string(parts[i])});

  rcf::Formula formula;
  formula.SetArgCount(static_cast<std::int32_t>(args.size()));
  formula.SetFormulaText(parts[0]);
  formula.SetAngleUnit(size % 2);
  formula.SetDefaultValue(0);
  Catcher result;
  Catcher error;
  formula.outResult = rcf::MakeLink<&Catcher::in>(0, &result);
  formula.outError = rcf::MakeLink<&Catcher::in>(0, &error);
  for (std::size_t i = 0; i < args.size(); ++i) {
    formula.getArg(static_cast<std::int32_t>(i) + 1) =
        rcf::MakeLink<&TextArgument::varText>(0, &args[i]);
  }
  for (int round = 0; round < 2; ++round) {  // the second round reads %0 of the first
    rcf::TData none;
    result.fired = error.fired = 0;
    formula.inCalc(none, 0);
    if (result.fired + error.fired != 1) Fail("exactly one of result and error");
    if (result.fired && !std::isfinite(rcf::AsReal(result.value))) Fail("finite result");
    if (error.fired) {
      const int kind = rcf::AsInt(error.value);
      if (kind != 0 && kind != 1) Fail("error kind 0 or 1");
      const auto pos = formula.ErrorPos();
      if (pos < 0 || static_cast<std::size_t>(pos) >= formula.FormulaText().size()) {
        Fail("error position inside the formula text");
      }
    }
  }
  return 0;
}
