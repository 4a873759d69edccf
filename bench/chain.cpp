// One accepted keystroke in the resistance box until the three result labels show their new texts:
// the whole calculator on the headless window layer against a native function that computes the
// same three results and formats them with the same conversions. The same keystroke on the Qt
// layer (offscreen) is measured for information. Interleaved in rounds; ratios printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#include "runtime/NumberText.h"
#include "scheme/RcFilterScheme.h"
#ifdef RCF_BENCH_QT
#include "platform/qt/QtWindowSystem.h"
#endif

namespace {

using rcf::platform::Key;

// The keystrokes: even steps type a digit after the "1" in the box, odd steps take it away again,
// so every step is accepted and changes all three results. The digit cycles through 1..9.
char StepDigit(unsigned step) { return static_cast<char>('1' + (step / 2) % 9); }

// The resistance (kOhm) the box holds after a step; the capacitance stays 1 uF.
double StepResistance(unsigned step) {
  return step % 2 == 0 ? 10.0 + static_cast<double>(StepDigit(step) - '0') : 1.0;
}

struct Texts {
  std::string tau, tau3, frequency;
  bool operator==(const Texts&) const = default;
};

// The native baseline: R in kOhm, C in uF, so tau = R * 1 * C / 1000 seconds.
[[gnu::noinline]] Texts NativeResults(double r, double c) {
  const double tau = r * 1.0 * c / 1000.0;
  const double f = 1.0 / (tau * 3.14 * 2.0);
  return {rcf::RealToText(tau), rcf::RealToText(tau * 3.0), rcf::RealToFixed(f, 10, 3)};
}

// A calculator started as the program starts it, on some window system, with a user to drive it.
struct Calculator {
  rcf::platform::WindowSystem* system = nullptr;
  rcf::platform::UserInput* user = nullptr;
  std::unique_ptr<rcf::RcFilterScheme> scheme;
  unsigned step = 0;

  void build(rcf::platform::WindowSystem& s, rcf::platform::UserInput& u) {
    system = &s;
    user = &u;
    rcf::platform::SetCurrent(system);
    rcf::ResetDispatch();  // events raised while the scheme is built reach nobody
    scheme = std::make_unique<rcf::RcFilterScheme>();
    scheme->MainWindow->Start();
    // The start-up tick selects the default units and shows the first results; a real timer may
    // come a little late.
    user->wait(10);
    for (int waited = 0; waited < 2000 && scheme->ResultFreq->Text() == "0"; waited += 10) {
      user->wait(10);
    }
  }

  // One keystroke in the resistance box.
  void keystroke() {
    rcf::platform::EditControl& edit = scheme->EditR->edit();
    if (step % 2 == 0) {
      const char digit = StepDigit(step);
      user->typeText(edit, std::string_view(&digit, 1));
    } else {
      user->pressKey(edit, Key::Backspace);
    }
    ++step;
  }

  Texts shown() const {
    return {scheme->ResultTau->Text(), scheme->Result95->Text(), scheme->ResultFreq->Text()};
  }

  // Before any timing: after each of 40 keystrokes the three labels show exactly the texts the
  // native computation makes for the value then in the box.
  bool check(const char* name) {
    rcf::platform::SetCurrent(system);
    rcf::platform::EditControl& edit = scheme->EditR->edit();
    if (edit.text() != "1" || shown() != NativeResults(1.0, 1.0)) {
      std::fprintf(stderr, "%s: the calculator did not start with 1 kOhm and 1 uF\n", name);
      return false;
    }
    edit.setSelection(1, 1);  // just after the "1"
    step = 0;
    for (unsigned i = 0; i < 40; ++i) {
      const Texts expected = NativeResults(StepResistance(step), 1.0);
      keystroke();
      if (shown() != expected) {
        const Texts got = shown();
        std::fprintf(stderr, "%s: step %u shows '%s' '%s' '%s', expected '%s' '%s' '%s'\n", name, i,
                     got.tau.c_str(), got.tau3.c_str(), got.frequency.c_str(), expected.tau.c_str(),
                     expected.tau3.c_str(), expected.frequency.c_str());
        return false;
      }
    }
    return true;
  }
};

Calculator headless;
#ifdef RCF_BENCH_QT
Calculator qtCalculator;
#endif

// The same kind of inputs as the chain sees: they change at every iteration.
void Native(benchmark::State& state) {
  unsigned step = 0;
  double c = 1.0;
  for (auto _ : state) {
    double r = StepResistance(step++);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(c);
    Texts t = NativeResults(r, c);
    benchmark::DoNotOptimize(t);
  }
}

// Runs keystrokes and then checks that the last one reached the labels.
void Keystrokes(benchmark::State& state, Calculator* calc) {
  rcf::platform::SetCurrent(calc->system);
  for (auto _ : state) calc->keystroke();
  // Outside the timed loop.
  const Texts expected = NativeResults(StepResistance(calc->step - 1), 1.0);
  if (calc->shown() != expected) state.SkipWithError("the labels do not show the last keystroke");
}

constexpr int Rounds = 3;

// Keeps the best time per iteration of each contestant over the rounds.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved output reads cleanly.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      name = name.substr(0, name.rfind("/round:"));
      const double ns = run.GetAdjustedRealTime();
      auto [it, inserted] = ns_.emplace(name, ns);
      if (!inserted) it->second = std::min(it->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nbest of %d rounds, ns per keystroke (wall time):\n", Rounds);
    const double native = ns_.count("native") ? ns_["native"] : 0.0;
    for (const auto& [name, ns] : ns_) std::printf("  %-10s %10.1f\n", name.c_str(), ns);
    if (native > 0 && ns_.count("headless")) {
      std::printf("ratio chain/native (goal <= 2): %.2f\n", ns_["headless"] / native);
    }
    if (native > 0 && ns_.count("qt")) {
      std::printf("ratio qt-chain/native (information): %.2f\n", ns_["qt"] / native);
    }
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  rcf::platform::HeadlessWindowSystem headlessSystem;
  rcf::platform::HeadlessUserInput headlessUser(headlessSystem);
  headless.build(headlessSystem, headlessUser);
  if (!headless.check("headless")) return 1;

#ifdef RCF_BENCH_QT
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // kept when the caller chose a platform
  auto qtSystem = rcf::platform::CreateQtWindowSystem(argc, argv);
  auto qtUser = rcf::platform::CreateQtUserInput(*qtSystem);
  qtCalculator.build(*qtSystem, *qtUser);
  if (!qtCalculator.check("qt")) return 1;
#endif

  for (int round = 0; round < Rounds; ++round) {
    const std::string suffix = "/round:" + std::to_string(round);
    benchmark::RegisterBenchmark(("native" + suffix).c_str(), &Native);
    benchmark::RegisterBenchmark(("headless" + suffix).c_str(), &Keystrokes, &headless);
#ifdef RCF_BENCH_QT
    benchmark::RegisterBenchmark(("qt" + suffix).c_str(), &Keystrokes, &qtCalculator);
#endif
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Taken down in reverse, each on its own window system.
#ifdef RCF_BENCH_QT
  rcf::platform::SetCurrent(qtSystem.get());
  qtCalculator.scheme.reset();
#endif
  rcf::platform::SetCurrent(&headlessSystem);
  headless.scheme.reset();
  rcf::ResetDispatch();
  rcf::platform::SetCurrent(nullptr);
  return 0;
}
