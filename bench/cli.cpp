// The command-line tool against its yardsticks: calc from fork to exit against a C++ iostream hello
// world; batch per line (its time for many lines less its time for none) against one keystroke
// through the calculator's chain, measured here on the same headless layer; and batch's peak
// memory on one very long line. Medians of alternating runs; ratios printed at the end.
//
// usage: bench_cli [runs] [rcfilter-cli] [hello]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/HeadlessUserInput.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "runtime/Link.h"
#include "scheme/RcFilterScheme.h"

namespace {

struct Run {
  double ms = -1;
  long rssKb = 0;
};

// The program with standard input from a file (or /dev/null) and its output to /dev/null.
Run RunOnce(const std::string& program, const std::vector<const char*>& args, const char* input) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int in = open(input ? input : "/dev/null", O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 2) {
    return run;
  }
  run.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.rssKb = usage.ru_maxrss;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Lines for batch: a sweep of R in one unit, each line one change in the resistance box (as a
// designer's list of candidates); and a mix whose units change too, each line up to four changes.
void WriteInputs(const std::string& sweep, const std::string& mix, int lines) {
  FILE* s = std::fopen(sweep.c_str(), "w");
  FILE* m = std::fopen(mix.c_str(), "w");
  if (!s || !m) std::exit(1);
  const char* ru[] = {"ohm", "kohm", "megohm"};
  const char* cu[] = {"uf", "nf", "pf"};
  unsigned x = 12345;
  for (int i = 0; i < lines; ++i) {
    std::fprintf(s, "%d.%d kohm 100 nf\n", 1 + i % 97, i % 10);
    x = x * 1103515245u + 12345u;
    std::fprintf(m, "%u.%u %s %u %s\n", (x >> 8) % 900 + 1, (x >> 4) % 10, ru[(x >> 12) % 3],
                 (x >> 16) % 470 + 1, cu[(x >> 20) % 3]);
  }
  std::fclose(s);
  std::fclose(m);
}

// One accepted keystroke in the resistance box until the labels show it: a digit typed after the
// "1", then taken away again.
double KeystrokeNs() {
  rcf::platform::HeadlessWindowSystem system;
  rcf::platform::HeadlessUserInput user(system);
  rcf::platform::SetCurrent(&system);
  rcf::ResetDispatch();
  rcf::RcFilterScheme scheme;
  scheme.MainWindow->Start();
  user.wait(10);
  rcf::platform::EditControl& edit = scheme.EditR->edit();
  edit.setSelection(1, 1);
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    constexpr int Steps = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Steps; ++i) {
      if (i % 2 == 0) {
        const char digit = static_cast<char>('1' + (i / 2) % 9);
        user.typeText(edit, std::string_view(&digit, 1));
      } else {
        user.pressKey(edit, rcf::platform::Key::Backspace);
      }
    }
    rounds.push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        Steps);
  }
  return *std::min_element(rounds.begin(), rounds.end());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  const std::string cli = argc > 2 ? argv[2] : RCF_CLI_PATH;
  const std::string hello = argc > 3 ? argv[3] : RCF_HELLO_PATH;
  char folder[] = "/tmp/bench_cli.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string sweep = std::string(folder) + "/sweep", mix = std::string(folder) + "/mix",
                    longLine = std::string(folder) + "/long";
  constexpr int Lines = 20000;
  WriteInputs(sweep, mix, Lines);
  {
    FILE* f = std::fopen(longLine.c_str(), "w");
    if (!f) return 1;
    const std::string block(1 << 20, '9');
    for (int i = 0; i < 50; ++i) std::fputs(block.c_str(), f);  // one 50 MB line
    std::fputs(" kohm 1 uf\n", f);
    std::fclose(f);
  }

  std::vector<double> calc, helloMs, empty, sweepMs, mixMs;
  long longRss = 0, mixRss = 0;
  const std::vector<const char*> calcArgs{"calc", "1", "kohm", "1", "uf"}, batch{"batch"};
  for (int i = 0; i < runs; ++i) {
    const Run c = RunOnce(cli, calcArgs, nullptr), h = RunOnce(hello, {}, nullptr);
    const Run e = RunOnce(cli, batch, nullptr);
    if (c.ms < 0 || h.ms < 0 || e.ms < 0) {
      std::fprintf(stderr, "bench_cli: a run failed\n");
      return 1;
    }
    calc.push_back(c.ms);
    helloMs.push_back(h.ms);
    empty.push_back(e.ms);
    if (i < 5) {  // the long runs need fewer samples
      const Run s = RunOnce(cli, batch, sweep.c_str()), m = RunOnce(cli, batch, mix.c_str());
      const Run l = RunOnce(cli, batch, longLine.c_str());
      if (s.ms < 0 || m.ms < 0 || l.ms < 0) {
        std::fprintf(stderr, "bench_cli: a batch run failed\n");
        return 1;
      }
      sweepMs.push_back(s.ms);
      mixMs.push_back(m.ms);
      longRss = std::max(longRss, l.rssKb);
      mixRss = std::max(mixRss, m.rssKb);
    }
  }
  const double keystroke = KeystrokeNs();
  const double start = Median(empty);
  const double sweepLine = (Median(sweepMs) - start) * 1e6 / Lines;
  const double mixLine = (Median(mixMs) - start) * 1e6 / Lines;
  std::printf("medians of %d runs (batch of %d lines: of 5), fork to exit\n", runs, Lines);
  std::printf("  %-36s %9.3f ms\n", "calc 1 kohm 1 uf", Median(calc));
  std::printf("  %-36s %9.3f ms\n", "hello (iostream)", Median(helloMs));
  std::printf("  %-36s %9.3f ms\n", "batch, no lines", start);
  std::printf("  %-36s %9.1f ns\n", "batch, a line of a sweep of R", sweepLine);
  std::printf("  %-36s %9.1f ns\n", "batch, a line of a mix of units", mixLine);
  std::printf("  %-36s %9.1f ns\n", "one keystroke through the chain", keystroke);
  std::printf("  %-36s %9ld KB\n", "batch peak memory, mixed lines", mixRss);
  std::printf("  %-36s %9ld KB\n", "batch peak memory, a 50 MB line", longRss);
  std::printf("ratio calc/hello (goal <= 1.3): %.2f\n", Median(calc) / Median(helloMs));
  std::printf("ratio batch-sweep-line/keystroke (goal <= 2): %.2f\n", sweepLine / keystroke);
  std::printf("ratio batch-mix-line/keystroke (information): %.2f\n", mixLine / keystroke);
  std::printf("ratio batch-long-line-peak/16MB (goal <= 1): %.2f\n", longRss / 16384.0);
  std::remove(sweep.c_str());
  std::remove(mix.c_str());
  std::remove(longLine.c_str());
  rmdir(folder);
  return 0;
}
