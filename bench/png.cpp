// A plot as PNG bytes in the process that draws it: the 800×600 Bode plot and step response painted
// with cairo and packed, the median of many runs against the 15 ms a saved plot may take; the first
// PNG of the process (cairo and zlib loaded, the fonts found) for information.
//
// usage: bench_png [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "design/Figure.h"
#include "design/Png.h"

namespace {

constexpr double GoalMs = 15;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The PNG's size, or exits when the build cannot paint one.
std::size_t Paint(const rcf::platform::Picture& picture) {
  auto png = rcf::design::PngBytes(picture);
  if (const auto* failure = std::get_if<rcf::design::PngFailure>(&png)) {
    std::fprintf(stderr, "bench_png: %s\n", failure->message.c_str());
    std::exit(1);
  }
  return std::get<std::string>(png).size();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
  rcf::design::PlotInput in;
  in.title = "R = 1 кОм, C = 1 мкФ";
  in.frequencyText = "159.236";
  in.tauText = "0.001";
  in.tau3Text = "0.003";
  in.frequency = 159.236;
  in.tau = 0.001;
  const struct {
    const char* name;
    rcf::platform::Picture picture;
  } cases[] = {{"bode 800x600", rcf::design::BodeFigure(in, 800, 600)},
               {"step 800x600", rcf::design::StepFigure(in, 800, 600)}};

  const auto start = std::chrono::steady_clock::now();
  const std::size_t firstSize = Paint(cases[0].picture);
  const double first = Ms(std::chrono::steady_clock::now() - start);
  std::printf("first PNG of the process (bode 800x600, %zu bytes): %8.2f ms\n", firstSize, first);

  double bode = 0;
  std::printf("median of %d runs, picture to PNG bytes\n", runs);
  for (const auto& c : cases) {
    std::vector<double> times;
    std::size_t size = 0;
    for (int i = 0; i < runs; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      size = Paint(c.picture);
      times.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    if (bode == 0) bode = median;
    std::printf("  %-14s %8.2f ms  %7zu bytes\n", c.name, median, size);
  }
  std::printf("ratio bode PNG 800x600 / 15 ms (goal <= 1): %.3f\n", bode / GoalMs);
  std::printf("ratio first PNG / 15 ms (information): %.3f\n", first / GoalMs);
  return 0;
}
