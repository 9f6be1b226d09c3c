// Start-up to exit of the program: the bundle's executable spawned and waited for, as
// scripts/run.sh runs it (in a folder with the example configuration file, so that the default
// app is created, listed and its heartbeat recorded), against two floors spawned and waited for
// in the same way, interleaved with it (bench/startup_floor.cc): the exit floor, a program linked
// against the same libraries that exits at once, and the window floor, the same program creating
// and destroying the host's window.
//   BM_WindowFloor            the window floor itself
//   BM_DefaultRun             the default run, today's heartbeat already stored (every run of a
//                             day but the first)
//   BM_DefaultRunFirstOfDay   the default run with an empty data folder: the heartbeat file is
//                             created, written and synced to disk before the exit
// Each reports its p50 and p90 in microseconds, the floors' p50 and its p50 as a ratio of each.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder the programs run in (with the example configuration file) and their data folder.
class RunFolders {
 public:
  RunFolders() {
    char pattern[] = "/tmp/startup-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(work());
    fs::copy_file(TAVROLIN_EXAMPLE_DIR "/google-services.json", work() / "google-services.json");
    setenv("XDG_DATA_HOME", data().c_str(), 1);
    // Output goes to /dev/null: not started from a console, no debugger, no trace.
    setenv("TAVROLIN_PARENT_CONSOLE", "0", 1);
    setenv("TAVROLIN_DEBUGGER_PRESENT", "0", 1);
    unsetenv("TAVROLIN_TRACE_CHANNELS");
  }
  ~RunFolders() { fs::remove_all(root_); }

  fs::path work() const { return root_ / "work"; }
  fs::path data() const { return root_ / "data"; }

 private:
  fs::path root_;
};

RunFolders& Folders() {
  static RunFolders folders;
  return folders;
}

// Spawns `program` in the work folder with its output on /dev/null and waits for it; returns the
// time from the spawn to the end of the wait, or a negative time when it failed or did not exit 0.
double RunMicros(const char* program, const char* argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string work = Folders().work().string();
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  if (argument == nullptr) argv[1] = nullptr;
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  int status = 0;
  const bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0;
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return ok ? micros : -1;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

struct Program {
  const char* path;
  const char* argument;  // none, or the one argument
};

constexpr Program kExitFloor{STARTUP_FLOOR, nullptr};
constexpr Program kWindowFloor{STARTUP_FLOOR, "--window"};
constexpr Program kDefaultRun{TAVROLIN_BUNDLE_DIR "/tavrolin", nullptr};

// Times `measured` once per iteration, each time right after one run of each floor, so that the
// ratios compare runs made under the same load of the machine (the floors' runs are not part of
// the benchmark's time). `before_each` runs untimed before the measured program. Reports the p50
// and p90 of `measured`, the floors' p50 and the ratios of the p50s.
template <typename BeforeEach>
void TimeAgainstFloors(benchmark::State& state, const Program& measured, BeforeEach before_each) {
  std::vector<double> runs;
  std::vector<double> exit_floor;
  std::vector<double> window_floor;
  for (auto _ : state) {
    exit_floor.push_back(RunMicros(kExitFloor.path, kExitFloor.argument));
    window_floor.push_back(RunMicros(kWindowFloor.path, kWindowFloor.argument));
    before_each();
    const double micros = RunMicros(measured.path, measured.argument);
    if (micros < 0 || exit_floor.back() < 0 || window_floor.back() < 0) {
      state.SkipWithError("a program failed or did not exit with 0");
      return;
    }
    state.SetIterationTime(micros / 1e6);
    runs.push_back(micros);
  }
  const double p50 = Percentile(runs, 0.5);
  state.counters["p50_us"] = p50;
  state.counters["p90_us"] = Percentile(runs, 0.9);
  state.counters["exit_floor_p50_us"] = Percentile(exit_floor, 0.5);
  state.counters["window_floor_p50_us"] = Percentile(window_floor, 0.5);
  state.counters["x_exit_floor"] = p50 / Percentile(exit_floor, 0.5);
  state.counters["x_window_floor"] = p50 / Percentile(window_floor, 0.5);
}

void Nothing() {}

void BM_WindowFloor(benchmark::State& state) { TimeAgainstFloors(state, kWindowFloor, Nothing); }

void BM_DefaultRun(benchmark::State& state) {
  // Stores today's heartbeat before the timed runs.
  if (RunMicros(kDefaultRun.path, kDefaultRun.argument) < 0) {
    state.SkipWithError("the first run failed");
  }
  TimeAgainstFloors(state, kDefaultRun, Nothing);
}

void BM_DefaultRunFirstOfDay(benchmark::State& state) {
  TimeAgainstFloors(state, kDefaultRun, [] { fs::remove_all(Folders().data()); });
}

BENCHMARK(BM_WindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DefaultRunFirstOfDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
