// Process start until the first results are shown: rcfilter (told to quit once its labels show
// them) against the bare Qt program with the same widgets (quitting once its window is painted),
// both on Qt's offscreen platform; for information also against the bare program with the
// calculator's fonts. Runs them in turn, times each run from fork to exit and reads the child's
// peak resident size.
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
// The calculator computes its first results when its start-up timer first fires, this long after
// it starts; the bare program has no such wait.
constexpr double StartTimerMs = 10;

struct Run {
  double ms = 0;
  long rssKb = 0;
};

// Starts the program with stdout and stderr sent to /dev/null; nothing on failure.
bool RunOnce(const std::string& program, const char* argument, bool quitSwitch, Run& run) {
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
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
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
    std::printf("  %-10s wall median %7.1f ms (min %7.1f, max %7.1f)   peak RSS median %6ld KiB\n",
                name, Median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), Median(rssKb));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;  // four rounds of each order
  const std::string rcfilter = argc > 2 ? argv[2] : RCF_RCFILTER_PATH;
  const std::string bare = argc > 3 ? argv[3] : RCF_BARE_QT_PATH;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // kept when the caller chose a platform

  // One run of each first, untimed: loads the libraries into the page cache.
  constexpr const char* Fonts = "--window-fonts";
  Run warm;
  if (!RunOnce(rcfilter, nullptr, true, warm) || !RunOnce(bare, nullptr, false, warm) ||
      !RunOnce(bare, Fonts, false, warm)) {
    return 1;
  }

  struct Program {
    const std::string& path;
    const char* argument;
    bool quitSwitch;
    Series series;
  };
  Program programs[] = {
      {rcfilter, nullptr, true, {}}, {bare, nullptr, false, {}}, {bare, Fonts, false, {}}};
  // The rounds go through every order of the three: none always follows another, whose files it
  // would find freshly cached, and drifts of the machine favour none.
  constexpr int Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};
  for (int i = 0; i < runs; ++i) {
    for (const int k : Orders[i % 6]) {
      Program& p = programs[k];
      Run run;
      if (!RunOnce(p.path, p.argument, p.quitSwitch, run)) return 1;
      p.series.add(run);
    }
  }
  const Series& ours = programs[0].series;
  const Series& peer = programs[1].series;
  const Series& peerFonts = programs[2].series;

  std::printf("start-up until the first results are shown, %d runs each, QT_QPA_PLATFORM=%s:\n",
              runs, std::getenv("QT_QPA_PLATFORM"));
  ours.print("rcfilter");
  peer.print("bare Qt");
  peerFonts.print("bare+fonts");
  const double oursLessTimer = Median(ours.ms) - StartTimerMs;
  std::printf("ratio startup wall rcfilter/bare (information): %.2f\n",
              Median(ours.ms) / Median(peer.ms));
  std::printf("ratio startup wall-10ms rcfilter/bare (goal <= 1.1): %.2f\n",
              oursLessTimer / Median(peer.ms));
  std::printf("ratio startup wall-10ms rcfilter/bare+fonts (information): %.2f\n",
              oursLessTimer / Median(peerFonts.ms));
  std::printf("ratio startup RSS  rcfilter/bare (goal <= 1.1): %.2f\n",
              static_cast<double>(Median(ours.rssKb)) / static_cast<double>(Median(peer.rssKb)));
  return 0;
}
