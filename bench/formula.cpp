// Formula evaluation: our evaluator (replaying its recording of the text) against a native
// function of the same expression, muparser (one-shot and precompiled) and fparser (one-shot);
// and our evaluator on a text that changes at every evaluation (so that it records every time)
// against the rescanning evaluator on the same texts. All in one process, interleaved in rounds;
// the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <muParser.h>
#include <fparser.hh>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "formula/Evaluator.h"
#include "formula/Formula.h"
#include "runtime/Link.h"

namespace {

// The operands: memory that changes at every iteration, read by every contestant.
double vars[4] = {2.0, 1.5, 0.75, 1000.0};
constexpr double Base[4] = {2.0, 1.5, 0.75, 1000.0};

inline void Step(unsigned& i) {
  ++i;
  vars[0] = Base[0] + static_cast<double>(i & 63) * 0.001;
  vars[2] = Base[2] + static_cast<double>(i & 31) * 0.001;
}

[[gnu::noinline]] double NativeTau(const double* x) { return x[0] * x[1] * x[2] / x[3]; }
[[gnu::noinline]] double NativeCutOff(const double* x) { return 1 / (x[0] * 3.14 * 2); }
[[gnu::noinline]] double NativeFunctions(const double* x) {
  return std::sqrt(std::pow(x[0], 2) + std::pow(x[1], 2)) * std::sin(x[2]) + std::fabs(x[3] - 1);
}
[[gnu::noinline]] double NativeComparisons(const double* x) {
  return (x[0] > x[1]) * std::cos(x[2]) + (x[0] <= x[1]) * std::exp(x[3] / 1000);
}

struct Case {
  const char* label;
  const char* ours;  // our language
  const char* peer;  // the same expression in the syntax muparser and fparser share
  double (*native)(const double*);
};

const Case Cases[] = {
    {"tau", "%1 * %2 * %3 / %4", "a*b*c/d", &NativeTau},
    {"cutoff", "1/ (%1 * 3.14 * 2)", "1/(a*3.14*2)", &NativeCutOff},
    {"functions", "sqrt(%1^2 + %2^2) * sin(%3) + abs(%4 - 1)", "sqrt(a^2+b^2)*sin(c)+abs(d-1)",
     &NativeFunctions},
    {"comparisons", "(%1 > %2) * cos(%3) + (%1 <= %2) * exp(%4 / 1000)",
     "(a>b)*cos(c)+(a<=b)*exp(d/1000)", &NativeComparisons},
};

// The trivial argument source: %n reads vars[n-1].
struct MemoryArguments final : rcf::ArgumentSource {
  void FetchArgument(std::int32_t n, rcf::TData& out) override { rcf::MakeReal(out, vars[n - 1]); }
  rcf::ArraySource* ArrayArgument(std::int32_t) override { return nullptr; }
  rcf::MatrixSource* MatrixArgument(std::int32_t) override { return nullptr; }
  void PullArgument(std::int32_t, rcf::TData& d) override { d.Kind = rcf::KindUnlinked; }
};

// Our evaluator over a text with its end marker, as the element holds it: with a recording, as
// the element evaluates, or rescanning the text every time.
struct Ours {
  explicit Ours(const char* formula, bool record = true)
      : text(std::string(formula) + rcf::EndMarker) {
    state.FormulaText = text;
    state.ArgCount = 4;
    state.ArgCache = cache;
    state.ArgFetched = fetched;
    if (record) state.Recorded = &recording;
    state.TextVersion = 1;  // the text never changes, as the element would number it
  }
  double Evaluate() {
    const rcf::EvalResult r = rcf::Evaluate(state, arguments);
    return r.Value;
  }
  std::string text;
  double cache[4] = {};
  std::uint8_t fetched[4] = {};
  rcf::Recording recording;
  rcf::EvalState state;
  MemoryArguments arguments;
};

// The whole element: arguments pulled through links, the result fired through outResult.
struct Element {
  struct Operand {
    int n;
    void var(rcf::TData& d, std::uint16_t) { rcf::MakeReal(d, vars[n]); }
  };
  struct Sink {
    double value = 0;
    void in(rcf::TData& d, std::uint16_t) { value = d.RealValue; }
  };
  explicit Element(const char* formula) {
    formula_.SetArgCount(4);
    formula_.SetFormulaText(formula);
    formula_.SetResultIsReal(true);
    formula_.SetDefaultValue(0);
    formula_.SetAngleUnit(0);
    formula_.SetExternalFuncIndex(0);
    for (int i = 0; i < 4; ++i)
      formula_.getArg(i + 1) = rcf::MakeLink<&Operand::var>(0, &operands_[i]);
    formula_.outResult = rcf::MakeLink<&Sink::in>(0, &sink_);
  }
  double Evaluate() {
    rcf::TData none;
    formula_.inCalc(none, 0);
    return sink_.value;
  }
  rcf::Formula formula_;
  Operand operands_[4] = {{0}, {1}, {2}, {3}};
  Sink sink_;
};

mu::Parser MakeMuparser(const char* expression) {
  mu::Parser p;
  p.DefineVar("a", &vars[0]);
  p.DefineVar("b", &vars[1]);
  p.DefineVar("c", &vars[2]);
  p.DefineVar("d", &vars[3]);
  p.SetExpr(expression);
  return p;
}

void Native(benchmark::State& state, const Case* c) {
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(c->native(vars));
  }
}

void OurEvaluator(benchmark::State& state, const Case* c) {
  Ours ours(c->ours);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(ours.Evaluate());
  }
}

void OurRescan(benchmark::State& state, const Case* c) {
  Ours ours(c->ours, false);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(ours.Evaluate());
  }
}

// A text that changes between evaluations: the formula, then the formula with a blank appended,
// and so on; with a recording it is recorded every time and never replayed.
struct Changing : Ours {
  Changing(const char* formula, bool record)
      : Ours(formula, record), other(std::string(formula) + " " + rcf::EndMarker) {}
  double Evaluate(unsigned i) {
    state.FormulaText = (i & 1) != 0 ? std::string_view(text) : std::string_view(other);
    state.TextVersion = i + 1;  // a new number for every change
    return Ours::Evaluate();
  }
  std::string other;
};

void ChangingRecorded(benchmark::State& state, const Case* c) {
  Changing ours(c->ours, true);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(ours.Evaluate(i));
  }
}

void ChangingRescan(benchmark::State& state, const Case* c) {
  Changing ours(c->ours, false);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(ours.Evaluate(i));
  }
}

void OurElement(benchmark::State& state, const Case* c) {
  Element element(c->ours);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(element.Evaluate());
  }
}

void MuparserOneShot(benchmark::State& state, const Case* c) {
  mu::Parser p = MakeMuparser(c->peer);
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    p.SetExpr(c->peer);
    benchmark::DoNotOptimize(p.Eval());
  }
}

void MuparserEval(benchmark::State& state, const Case* c) {
  mu::Parser p = MakeMuparser(c->peer);
  p.Eval();  // compiles
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    benchmark::DoNotOptimize(p.Eval());
  }
}

void FparserOneShot(benchmark::State& state, const Case* c) {
  FunctionParser fp;
  unsigned i = 0;
  for (auto _ : state) {
    Step(i);
    fp.Parse(c->peer, "a,b,c,d");
    benchmark::DoNotOptimize(fp.Eval(vars));
  }
}

constexpr const char* Methods[] = {
    "native",          "ours",        "ours-element",      "muparser-oneshot", "muparser-eval",
    "fparser-oneshot", "ours-rescan", "changing-recorded", "changing-rescan"};
constexpr void (*MethodFunctions[])(benchmark::State&, const Case*) = {
    &Native,         &OurEvaluator, &OurElement,       &MuparserOneShot, &MuparserEval,
    &FparserOneShot, &OurRescan,    &ChangingRecorded, &ChangingRescan};
constexpr int Rounds = 3;

std::string Name(const Case& c, int method, int round) {
  return std::string(c.label) + "/" + Methods[method] + "/round:" + std::to_string(round);
}

// Every contestant must compute the same value, or the comparison means nothing.
bool SameValues() {
  bool same = true;
  for (const Case& c : Cases) {
    const double expected = c.native(vars);
    Ours ours(c.ours);
    ours.Evaluate();  // records; the value below is the replay's
    Ours rescan(c.ours, false);
    Changing changing(c.ours, true);
    Element element(c.ours);
    mu::Parser mu = MakeMuparser(c.peer);
    FunctionParser fp;
    fp.Parse(c.peer, "a,b,c,d");
    const double values[] = {ours.Evaluate(),      rescan.Evaluate(),  changing.Evaluate(0),
                             changing.Evaluate(1), element.Evaluate(), mu.Eval(),
                             fp.Eval(vars)};
    for (double v : values) {
      if (!(std::fabs(v - expected) <= 1e-12 * std::fabs(expected))) {
        std::fprintf(stderr, "%s: %.17g, expected %.17g\n", c.label, v, expected);
        same = false;
      }
    }
  }
  return same;
}

// Keeps the best time per iteration of each (formula, method) over the rounds.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string name = run.benchmark_name();
      name = name.substr(0, name.rfind("/round:"));
      const double ns = run.GetAdjustedCPUTime();
      auto [it, inserted] = ns_.emplace(name, ns);
      if (!inserted) it->second = std::min(it->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nbest of %d rounds, ns per evaluation; ratios (goals: ours/native <= 5, "
        "mu-oneshot/ours >= 100,\nfparser-oneshot/ours > 1, mu-eval/ours >= 1, "
        "changing/rescan <= 1.1)\n",
        Rounds);
    for (const Case& c : Cases) {
      const std::string f = c.label;
      const double ours = ns_[f + "/ours"];
      std::printf(
          "%-12s ours %6.1f  element %6.1f  rescan %6.1f  native %5.1f | ours/native %5.2f  "
          "mu-oneshot/ours %7.1f  mu-eval/ours %5.2f  fparser-oneshot/ours %6.1f  "
          "changing/rescan %5.2f\n",
          c.label, ours, ns_[f + "/ours-element"], ns_[f + "/ours-rescan"], ns_[f + "/native"],
          ours / ns_[f + "/native"], ns_[f + "/muparser-oneshot"] / ours,
          ns_[f + "/muparser-eval"] / ours, ns_[f + "/fparser-oneshot"] / ours,
          ns_[f + "/changing-recorded"] / ns_[f + "/changing-rescan"]);
    }
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  rcf::EnableDispatch();
  if (!SameValues()) return 1;
  for (int round = 0; round < Rounds; ++round) {
    for (const Case& c : Cases) {
      for (int m = 0; m < static_cast<int>(std::size(Methods)); ++m) {
        benchmark::RegisterBenchmark(Name(c, m, round).c_str(), MethodFunctions[m], &c)
            ->Unit(benchmark::kNanosecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
