// Throughput of the number text conversions against std::to_chars / std::from_chars on the same
// values. Interleaved in one process; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/NumberText.h"

namespace {

// Values of the kind the calculator shows: results of R*C products and cut-off frequencies.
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

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (double x : Values()) t.push_back(rcf::RealToText(x));
    return t;
  }();
  return texts;
}

void OursRealToText(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rcf::RealToText(Values()[i++ & 1023]));
  }
}

void StdToChars(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    auto r = std::to_chars(buffer, buffer + sizeof buffer, Values()[i++ & 1023],
                           std::chars_format::general, 15);
    benchmark::DoNotOptimize(std::string(buffer, r.ptr));
  }
}

void OursRealToFixed(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rcf::RealToFixed(Values()[i++ & 1023], 10, 3));
  }
}

void StdToCharsFixed(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[400];
  for (auto _ : state) {
    auto r = std::to_chars(buffer, buffer + sizeof buffer, Values()[i++ & 1023],
                           std::chars_format::fixed, 3);
    std::string text(buffer, r.ptr);
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    benchmark::DoNotOptimize(text);
  }
}

void OursTextToReal(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rcf::TextToReal(Texts()[i++ & 1023]));
  }
}

void StdFromChars(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& t = Texts()[i++ & 1023];
    double x = 0;
    std::from_chars(t.data(), t.data() + t.size(), x);
    benchmark::DoNotOptimize(x);
  }
}

// Pairs (ours, peer) run alternately so that machine noise hits both alike.
BENCHMARK(OursRealToText);
BENCHMARK(StdToChars);
BENCHMARK(OursRealToFixed);
BENCHMARK(StdToCharsFixed);
BENCHMARK(OursTextToReal);
BENCHMARK(StdFromChars);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) ns_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio ours/std (goal <= 3):\n");
    Ratio("RealToText", "OursRealToText", "StdToChars");
    Ratio("RealToFixed", "OursRealToFixed", "StdToCharsFixed");
    Ratio("TextToReal", "OursTextToReal", "StdFromChars");
  }

 private:
  void Ratio(const char* label, const std::string& ours, const std::string& peer) {
    if (ns_.count(ours) && ns_.count(peer) && ns_[peer] > 0) {
      std::printf("  %-12s %6.2f  (%.1f ns vs %.1f ns)\n", label, ns_[ours] / ns_[peer], ns_[ours],
                  ns_[peer]);
    }
  }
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
