// The pair search as a user waits for it: `rcfilter-cli solve --f 1000 --series E192` from fork to
// exit (the whole process, the calculator's scheme built and every listed pair computed by it),
// the median of many runs against the 100 ms a designer should wait at most; and, for where the
// time goes, `--series E12` and a solve for one part the same way; the pair search with combined
// resistors over E96 and a design to a tolerance over every part type, against the same goal.
//
// usage: bench_solve [runs] [rcfilter-cli]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double GoalMs = 100;

// One run with its output sent to /dev/null; a negative time when it failed.
double RunOnce(const std::string& program, const std::vector<const char*>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    alarm(20);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(const std::string& program, const std::vector<const char*>& args, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = RunOnce(program, args);
    if (ms < 0) {
      std::fprintf(stderr, "bench_solve: %s failed\n", program.c_str());
      std::exit(1);
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  const std::string cli = argc > 2 ? argv[2] : RCF_CLI_PATH;
  const struct {
    const char* name;
    std::vector<const char*> args;
  } cases[] = {
      {"solve --f 1000 --series E192", {"solve", "--f", "1000", "--series", "E192"}},
      {"solve --f 1000 --series E12", {"solve", "--f", "1000", "--series", "E12"}},
      {"solve --f 1000 --c 100n", {"solve", "--f", "1000", "--c", "100n"}},
      {"calc 1 kohm 1 uf", {"calc", "1", "kohm", "1", "uf"}},
      {"solve --f 1000 --series E96 --r-combine",
       {"solve", "--f", "1000", "--series", "E96", "--r-combine"}},
      {"solve --f 1000 --within 3", {"solve", "--f", "1000", "--within", "3"}},
  };
  double e192 = 0;
  std::printf("median of %d runs, fork to exit\n", runs);
  for (const auto& c : cases) {
    const double ms = Median(cli, c.args, runs);
    if (e192 == 0) e192 = ms;
    std::printf("  %-40s %8.2f ms\n", c.name, ms);
  }
  std::printf("ratio solve E192 / 100 ms (goal <= 1): %.3f\n", e192 / GoalMs);
  return 0;
}
