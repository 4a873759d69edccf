// The software extended format against the x86 hardware's long double: the steps the number
// conversions and the formula evaluator take, on the same values. For information: the software
// type is what ARM64 and WebAssembly run, and what the soft preset runs on x86-64.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/SoftExtended.h"

namespace {

using rcf::SoftExtended;

// Values of the kind the calculator computes with: products of R and C, cut-off frequencies.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(1234);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 9);
    std::vector<double> v(1024);
    for (double& x : v) x = mantissa(rng) * std::pow(10.0, exponent(rng));
    return v;
  }();
  return values;
}

long double SquareRoot(long double x) { return std::sqrt(x); }
SoftExtended SquareRoot(SoftExtended x) { return Sqrt(x); }

// One formula step: two doubles into the format, one operation, the result stored as a double.
template <class T, int Op>
void Step(benchmark::State& state) {
  const std::vector<double>& v = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    const double a = v[i & 1023], b = v[(i + 1) & 1023];
    ++i;
    T r{};
    if constexpr (Op == 0) r = T(a) + T(b);
    if constexpr (Op == 1) r = T(a) * T(b);
    if constexpr (Op == 2) r = T(a) / T(b);
    if constexpr (Op == 3) r = SquareRoot(T(a));
    benchmark::DoNotOptimize(static_cast<double>(r));
  }
}

// The digit loop of the number-to-text conversion: x × 10 until it has 15 integer digits.
template <class T>
void Digits(benchmark::State& state) {
  const std::vector<double>& v = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    T x = v[i++ & 1023];
    while (x < T(1e14)) x *= T(10);
    while (x >= T(1e15)) x /= T(10);
    benchmark::DoNotOptimize(static_cast<double>(x));
  }
}

// Pairs (hardware, software) run alternately so that machine noise hits both alike.
BENCHMARK(Step<long double, 0>)->Name("hard/add");
BENCHMARK(Step<SoftExtended, 0>)->Name("soft/add");
BENCHMARK(Step<long double, 1>)->Name("hard/multiply");
BENCHMARK(Step<SoftExtended, 1>)->Name("soft/multiply");
BENCHMARK(Step<long double, 2>)->Name("hard/divide");
BENCHMARK(Step<SoftExtended, 2>)->Name("soft/divide");
BENCHMARK(Step<long double, 3>)->Name("hard/sqrt");
BENCHMARK(Step<SoftExtended, 3>)->Name("soft/sqrt");
BENCHMARK(Digits<long double>)->Name("hard/digits");
BENCHMARK(Digits<SoftExtended>)->Name("soft/digits");

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) ns_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const char* step : {"add", "multiply", "divide", "sqrt", "digits"}) {
      const double hard = ns_[std::string("hard/") + step];
      const double soft = ns_[std::string("soft/") + step];
      if (hard > 0) {
        std::printf("ratio %s soft/hardware (information): %.2f\n", step, soft / hard);
      }
    }
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
