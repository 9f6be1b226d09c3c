// Start-up to exit of the program: the bundle's executable spawned and waited for, as
// scripts/run.sh runs it (in a folder with the example configuration file, so that the default
// app is created, listed and its heartbeat recorded), beside two floors measured in the same
// run with the same spawn and wait (bench/startup_floor.cc):
//   BM_FloorExitAtOnce        a program linked against the same libraries that exits at once
//   BM_FloorWindow            the same program creating and destroying the host's window
//   BM_DefaultRun             the default run, today's heartbeat already stored (every run of a
//                             day but the first)
//   BM_DefaultRunFirstOfDay   the default run with an empty data folder: the heartbeat file is
//                             created and written (and synced to disk) before the exit
// Each reports the p50 and p90 in microseconds; the runs add their p50 as a ratio of each floor's.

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

// The p50 of each floor, kept for the runs' ratios.
double g_exit_floor_p50_us = 0;
double g_window_floor_p50_us = 0;

// Times `program` once per iteration and reports the p50 and p90; `before_each` runs untimed
// before every spawn. Returns the p50, or 0 when a run failed.
template <typename BeforeEach>
double TimeRuns(benchmark::State& state, const char* program, const char* argument,
                BeforeEach before_each) {
  std::vector<double> runs;
  for (auto _ : state) {
    before_each();
    const double micros = RunMicros(program, argument);
    if (micros < 0) {
      state.SkipWithError("the program failed or did not exit with 0");
      return 0;
    }
    state.SetIterationTime(micros / 1e6);
    runs.push_back(micros);
  }
  const double p50 = Percentile(runs, 0.5);
  state.counters["p50_us"] = p50;
  state.counters["p90_us"] = Percentile(runs, 0.9);
  return p50;
}

void ReportRatios(benchmark::State& state, double p50) {
  if (g_exit_floor_p50_us > 0) state.counters["x_exit_floor"] = p50 / g_exit_floor_p50_us;
  if (g_window_floor_p50_us > 0) state.counters["x_window_floor"] = p50 / g_window_floor_p50_us;
}

void Nothing() {}

void BM_FloorExitAtOnce(benchmark::State& state) {
  g_exit_floor_p50_us = TimeRuns(state, STARTUP_FLOOR, nullptr, Nothing);
}

void BM_FloorWindow(benchmark::State& state) {
  g_window_floor_p50_us = TimeRuns(state, STARTUP_FLOOR, "--window", Nothing);
}

constexpr char kProgram[] = TAVROLIN_BUNDLE_DIR "/tavrolin";

void BM_DefaultRun(benchmark::State& state) {
  // Stores today's heartbeat before the timed runs.
  if (RunMicros(kProgram, nullptr) < 0) state.SkipWithError("the first run failed");
  ReportRatios(state, TimeRuns(state, kProgram, nullptr, Nothing));
}

void BM_DefaultRunFirstOfDay(benchmark::State& state) {
  ReportRatios(state, TimeRuns(state, kProgram, nullptr, [] { fs::remove_all(Folders().data()); }));
}

BENCHMARK(BM_FloorExitAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FloorWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DefaultRunFirstOfDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
