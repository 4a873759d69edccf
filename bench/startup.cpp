// Process start until the first results are shown: rcfilter (told to quit once its labels show
// them) against the bare Qt program with the same widgets, both on Qt's offscreen platform. Runs
// the two alternately, times each run from fork to exit and reads the child's peak resident size.
//
// usage: bench_startup [runs] [rcfilter] [bare_qt]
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

namespace {

constexpr const char* QuitVariable = "RCFILTER_BENCH_QUIT_AFTER_FIRST_RESULTS";
constexpr int TimeoutSeconds = 20;

struct Run {
  double ms = 0;
  long rssKb = 0;
};

// Starts the program with stdout and stderr sent to /dev/null; nothing on failure.
bool RunOnce(const std::string& program, bool quitSwitch, Run& run) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    if (quitSwitch) {
      setenv(QuitVariable, "1", 1);
    } else {
      unsetenv(QuitVariable);
    }
    // A child that never quits (the switch not honoured) is ended by the alarm.
    alarm(TimeoutSeconds);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: %s %d\n", program.c_str(),
                 WIFSIGNALED(status) ? "ended by signal" : "exit code",
                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return false;
  }
  run.ms = std::chrono::duration<double, std::milli>(end - start).count();
  run.rssKb = usage.ru_maxrss;  // kilobytes on Linux
  return true;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
  std::vector<double> ms;
  std::vector<long> rssKb;
  void add(const Run& r) {
    ms.push_back(r.ms);
    rssKb.push_back(r.rssKb);
  }
  void print(const char* name) const {
    std::printf("  %-9s wall median %7.1f ms (min %7.1f, max %7.1f)   peak RSS median %6ld KiB\n",
                name, Median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), Median(rssKb));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string rcfilter = argc > 2 ? argv[2] : RCF_RCFILTER_PATH;
  const std::string bare = argc > 3 ? argv[3] : RCF_BARE_QT_PATH;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // kept when the caller chose a platform

  // One run of each first, untimed: loads the libraries into the page cache.
  Run warm;
  if (!RunOnce(rcfilter, true, warm) || !RunOnce(bare, false, warm)) return 1;

  Series ours, peer;
  for (int i = 0; i < runs; ++i) {
    // Alternating which goes first keeps drifts of the machine from favouring either.
    Run a, b;
    const bool oursFirst = i % 2 == 0;
    if (oursFirst && !RunOnce(rcfilter, true, a)) return 1;
    if (!RunOnce(bare, false, b)) return 1;
    if (!oursFirst && !RunOnce(rcfilter, true, a)) return 1;
    ours.add(a);
    peer.add(b);
  }

  std::printf("start-up until the first results are shown, %d runs each, QT_QPA_PLATFORM=%s:\n",
              runs, std::getenv("QT_QPA_PLATFORM"));
  ours.print("rcfilter");
  peer.print("bare Qt");
  std::printf("ratio startup wall rcfilter/bare (goal <= 1.1): %.2f\n",
              Median(ours.ms) / Median(peer.ms));
  std::printf("ratio startup RSS  rcfilter/bare (goal <= 1.1): %.2f\n",
              static_cast<double>(Median(ours.rssKb)) / static_cast<double>(Median(peer.rssKb)));
  return 0;
}
