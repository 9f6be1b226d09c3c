// Start-up and exit of the program: the bundle's executable spawned and waited for, as
// scripts/run.sh runs it (in a folder with the example configuration file, so that the default
// app is created, listed and its heartbeat recorded), against two floors spawned and waited for
// in the same way, interleaved with it (bench/startup_floor.cc): the exit floor, a program linked
// against the same libraries that exits at once, and the window floor, the same program creating
// and destroying the host's window.
//   BM_WindowFloor            the window floor itself
//   BM_DefaultRun             spawn to exit, today's heartbeat already stored (every run of a day
//                             but the first)
//   BM_DefaultRunFirstOfDay   spawn to exit with an empty data folder: the heartbeat file is
//                             created, written and synced to disk before the exit
//   BM_FirstReply             spawn to the first reply on a core channel: the moment the sample
//                             module's first reply line ("reply: [[]]", initializeCore) arrives
//                             on the pipe the benchmark reads the program's output from
//   BM_ExitFirstOfDay         the end of the message loop to the exit (waitpid's return), with
//                             the first heartbeat write of the day in flight; the end of the loop
//                             is taken as the arrival of the channel trace's last "destroyed"
//                             registrar line (the trace written to a pipe the benchmark reads),
//                             which the engine writes in WM_DESTROY just before the quit message
//                             is posted (no system call lies between them), so the figure bounds
//                             the loop's end to the exit from above
//   BM_IdleWakeups            window open (--stay), no traffic, for 10 s: wake-ups (voluntary
//                             context switches), other switches and CPU per second, all threads
// Spawn-to-something benchmarks report their p50 and p90 in microseconds, the floors' p50 and
// their p50 as a ratio of each; BM_ExitFirstOfDay reports its p50, p90 and maximum. Goals:
// BM_FirstReply under 2x the exit floor, BM_ExitFirstOfDay under 5 ms.
//
// Recorded figures, where the time goes and the changes behind them: bench/README.md.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <thread>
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
    // Not started from a console, no debugger, no trace unless a run asks for one.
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

struct Program {
  const char* path;
  const char* argument;  // none, or the one argument
  bool traced;           // the channel trace on, written to a pipe the benchmark reads
};

constexpr Program kExitFloor{STARTUP_FLOOR, nullptr, false};
constexpr Program kWindowFloor{STARTUP_FLOOR, "--window", false};
constexpr Program kDefaultRun{TAVROLIN_BUNDLE_DIR "/tavrolin", nullptr, false};
constexpr Program kTracedDefaultRun{TAVROLIN_BUNDLE_DIR "/tavrolin", nullptr, true};
constexpr Program kStayingRun{TAVROLIN_BUNDLE_DIR "/tavrolin", "--stay", false};

// The descriptor the traced program writes its channel trace to.
constexpr int kTraceDescriptor = 3;
// A run that takes longer is killed and counts as failed.
constexpr auto kRunTimeLimit = std::chrono::seconds(10);

// What one run showed, in microseconds from its spawn; negative where it was not seen.
struct RunTimes {
  double first_reply = -1;     // the first reply line of the sample module's output
  double engine_stopped = -1;  // the channel trace's last "destroyed" registrar line
  double exit = -1;            // waitpid returned with exit code 0
};

bool IsReplyLine(const std::string& line) {
  // The three forms of the sample module's reply line (app/reply_text.h).
  for (const char* start : {"reply: ", "error: ", "no reply: "}) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// One pipe read to its end, line by line, each line timed when the read that completed it
// returned.
class TimedLines {
 public:
  using LineHandler = void (*)(const std::string& line, double micros, RunTimes* times);

  TimedLines(int descriptor, LineHandler handler) : descriptor_(descriptor), handler_(handler) {}
  ~TimedLines() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  TimedLines(const TimedLines&) = delete;
  TimedLines& operator=(const TimedLines&) = delete;

  bool open() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

  // Reads what is there; closes the pipe at its end.
  void Read(Clock::time_point spawned_at, RunTimes* times) {
    char buffer[4096];
    const ssize_t got = read(descriptor_, buffer, sizeof(buffer));
    if (got <= 0) {
      close(descriptor_);
      descriptor_ = -1;
      return;
    }
    const double micros =
        std::chrono::duration<double, std::micro>(Clock::now() - spawned_at).count();
    pending_.append(buffer, static_cast<size_t>(got));
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      handler_(pending_.substr(0, end), micros, times);
      pending_.erase(0, end + 1);
    }
  }

 private:
  int descriptor_;
  LineHandler handler_;
  std::string pending_;
};

void OnOutputLine(const std::string& line, double micros, RunTimes* times) {
  if (times->first_reply < 0 && IsReplyLine(line)) times->first_reply = micros;
}

void OnTraceLine(const std::string& line, double micros, RunTimes* times) {
  if (line.find("\"event\":\"destroyed\"") != std::string::npos) times->engine_stopped = micros;
}

// The benchmark's environment, with the trace sent to kTraceDescriptor when `traced`.
std::vector<std::string> Environment(bool traced) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  if (traced) {
    environment.push_back("TAVROLIN_TRACE_CHANNELS=/dev/fd/" + std::to_string(kTraceDescriptor));
  }
  return environment;
}

// A program spawned in the work folder: its output on a pipe, its errors on /dev/null and, when
// traced, its channel trace on a second pipe. `output` and `trace` are the pipes' read ends (-1
// where there is none); `at` is the moment just before the spawn.
struct Spawned {
  pid_t pid = -1;
  int output = -1;
  int trace = -1;
  Clock::time_point at;
};

// Spawns `program`; false, with nothing left open, when a pipe or the spawn failed.
bool Spawn(const Program& program, Spawned* spawned) {
  int output[2];
  int trace[2] = {-1, -1};
  if (pipe2(output, O_CLOEXEC) != 0) return false;
  if (program.traced && pipe2(trace, O_CLOEXEC) != 0) {
    close(output[0]);
    close(output[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (program.traced) posix_spawn_file_actions_adddup2(&actions, trace[1], kTraceDescriptor);
  const std::string work = Folders().work().string();
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  char* argv[] = {const_cast<char*>(program.path), const_cast<char*>(program.argument), nullptr};
  const std::vector<std::string> environment = Environment(program.traced);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  spawned->at = Clock::now();
  const int result = posix_spawn(&spawned->pid, program.path, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (trace[1] >= 0) close(trace[1]);
  if (result != 0) {
    close(output[0]);
    if (trace[0] >= 0) close(trace[0]);
    return false;
  }
  spawned->output = output[0];
  spawned->trace = trace[0];
  return true;
}

// Reads both pipes, timing their lines, until both are closed or `done` holds; false when the
// run's time limit passed first.
bool ReadLines(const Spawned& spawned, TimedLines* output_lines, TimedLines* trace_lines,
               RunTimes* times, bool (*done)(const RunTimes& times)) {
  const Clock::time_point deadline = spawned.at + kRunTimeLimit;
  while ((output_lines->open() || trace_lines->open()) && !done(*times)) {
    if (Clock::now() > deadline) return false;
    pollfd fds[2] = {{output_lines->descriptor(), POLLIN, 0},
                     {trace_lines->descriptor(), POLLIN, 0}};
    if (poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents != 0) output_lines->Read(spawned.at, times);
    if (fds[1].revents != 0) trace_lines->Read(spawned.at, times);
  }
  return true;
}

bool Never(const RunTimes&) { return false; }

bool SawFirstReply(const RunTimes& times) { return times.first_reply >= 0; }

// Spawns `program`, reads its pipes until the program closes them and waits for it. Only exit
// code 0 sets `exit`.
RunTimes Run(const Program& program) {
  RunTimes times;
  Spawned spawned;
  if (!Spawn(program, &spawned)) return times;
  TimedLines output_lines(spawned.output, OnOutputLine);
  TimedLines trace_lines(spawned.trace, OnTraceLine);
  if (!ReadLines(spawned, &output_lines, &trace_lines, &times, Never)) kill(spawned.pid, SIGKILL);
  int status = 0;
  const bool exited = waitpid(spawned.pid, &status, 0) == spawned.pid;
  const double micros =
      std::chrono::duration<double, std::micro>(Clock::now() - spawned.at).count();
  if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 0) times.exit = micros;
  return times;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// What a benchmark times in a run, in microseconds; negative when the run did not show it.
using Span = double (*)(const RunTimes& times);

double SpawnToExit(const RunTimes& times) { return times.exit; }

double SpawnToFirstReply(const RunTimes& times) { return times.exit < 0 ? -1 : times.first_reply; }

double LoopEndToExit(const RunTimes& times) {
  if (times.exit < 0 || times.engine_stopped < 0) return -1;
  return times.exit - times.engine_stopped;
}

void Nothing() {}

void RemoveDataFolder() { fs::remove_all(Folders().data()); }

// Times `span` of `measured` once per iteration, each time right after one run of each floor, so
// that the ratios compare runs made under the same load of the machine (the floors' runs are not
// part of the benchmark's time). `before_each` runs untimed before the measured program. Reports
// the p50, p90 and maximum of `span` and the floors' p50; with `as_ratio`, the ratios of the p50s.
void TimeAgainstFloors(benchmark::State& state, const Program& measured, Span span,
                       void (*before_each)(), bool as_ratio) {
  std::vector<double> runs;
  std::vector<double> exit_floor;
  std::vector<double> window_floor;
  for (auto _ : state) {
    exit_floor.push_back(Run(kExitFloor).exit);
    window_floor.push_back(Run(kWindowFloor).exit);
    before_each();
    const double micros = span(Run(measured));
    if (micros < 0 || exit_floor.back() < 0 || window_floor.back() < 0) {
      state.SkipWithError("a program failed, did not exit with 0 or did not show the span");
      return;
    }
    state.SetIterationTime(micros / 1e6);
    runs.push_back(micros);
  }
  const double p50 = Percentile(runs, 0.5);
  state.counters["p50_us"] = p50;
  state.counters["p90_us"] = Percentile(runs, 0.9);
  state.counters["max_us"] = Percentile(runs, 1.0);
  state.counters["exit_floor_p50_us"] = Percentile(exit_floor, 0.5);
  state.counters["window_floor_p50_us"] = Percentile(window_floor, 0.5);
  if (!as_ratio) return;
  state.counters["x_exit_floor"] = p50 / Percentile(exit_floor, 0.5);
  state.counters["x_window_floor"] = p50 / Percentile(window_floor, 0.5);
}

// Stores today's heartbeat before the timed runs.
bool StoreTodaysHeartbeat(benchmark::State& state) {
  if (Run(kDefaultRun).exit >= 0) return true;
  state.SkipWithError("the first run failed");
  return false;
}

// A program that runs until it is ended; when this goes, it is ended with SIGTERM (as a session's
// end would), killed if it has not ended within kEndTimeLimit, and reaped.
class RunningProgram {
 public:
  explicit RunningProgram(pid_t pid) : pid_(pid) {}
  ~RunningProgram() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kEndTimeLimit;
    while (running()) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // False, the program reaped, once it has ended.
  bool running() {
    if (!reaped_ && waitpid(pid_, nullptr, WNOHANG) != 0) reaped_ = true;
    return !reaped_;
  }

 private:
  static constexpr auto kEndTimeLimit = std::chrono::seconds(5);
  const pid_t pid_;
  bool reaped_ = false;
};

// What a thread, or a set of threads, used: context switches and CPU time.
struct ThreadUse {
  long long voluntary_switches = 0;  // the thread gave up the CPU to wait: one wake-up each
  long long involuntary_switches = 0;
  long long cpu_ns = 0;
};

// Every thread of process `pid` with what it has used so far (/proc/PID/task/TID/status and
// schedstat), by thread id; a thread that ends while it is read is left out.
std::map<long, ThreadUse> ReadThreads(pid_t pid) {
  std::map<long, ThreadUse> threads;
  std::error_code error;
  for (const fs::directory_entry& task :
       fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
    ThreadUse use;
    int found = 0;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &use.voluntary_switches) == 1 ||
          sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &use.involuntary_switches) ==
              1) {
        ++found;
      }
    }
    std::ifstream schedstat(task.path() / "schedstat");
    if (found == 2 && schedstat >> use.cpu_ns) threads[std::stol(task.path().filename())] = use;
  }
  return threads;
}

// What the threads of `after` used since `before` (a thread started in between from its start);
// false when a thread of `before` has ended, as what it used in between is not known.
bool UsedSince(const std::map<long, ThreadUse>& before, const std::map<long, ThreadUse>& after,
               ThreadUse* used) {
  for (const auto& [thread, start] : before) {
    if (after.count(thread) == 0) return false;
    used->voluntary_switches -= start.voluntary_switches;
    used->involuntary_switches -= start.involuntary_switches;
    used->cpu_ns -= start.cpu_ns;
  }
  for (const auto& [thread, end] : after) {
    used->voluntary_switches += end.voluntary_switches;
    used->involuntary_switches += end.involuntary_switches;
    used->cpu_ns += end.cpu_ns;
  }
  return true;
}

void BM_WindowFloor(benchmark::State& state) {
  TimeAgainstFloors(state, kWindowFloor, SpawnToExit, Nothing, true);
}

void BM_DefaultRun(benchmark::State& state) {
  if (StoreTodaysHeartbeat(state))
    TimeAgainstFloors(state, kDefaultRun, SpawnToExit, Nothing, true);
}

void BM_DefaultRunFirstOfDay(benchmark::State& state) {
  TimeAgainstFloors(state, kDefaultRun, SpawnToExit, RemoveDataFolder, true);
}

void BM_FirstReply(benchmark::State& state) {
  if (StoreTodaysHeartbeat(state)) {
    TimeAgainstFloors(state, kDefaultRun, SpawnToFirstReply, Nothing, true);
  }
}

void BM_ExitFirstOfDay(benchmark::State& state) {
  TimeAgainstFloors(state, kTracedDefaultRun, LoopEndToExit, RemoveDataFolder, false);
}

// Runs the program with its window open and no channel traffic: from 1 s after the sample
// module's first reply (the start-up's tail, heartbeat worker and flushes, settled) for 10 s.
void BM_IdleWakeups(benchmark::State& state) {
  if (!StoreTodaysHeartbeat(state)) return;
  for (auto _ : state) {
    Spawned spawned;
    if (!Spawn(kStayingRun, &spawned)) {
      state.SkipWithError("the program could not be spawned");
      return;
    }
    RunningProgram program(spawned.pid);
    TimedLines output_lines(spawned.output, OnOutputLine);
    TimedLines no_trace(-1, OnTraceLine);
    RunTimes times;
    ReadLines(spawned, &output_lines, &no_trace, &times, SawFirstReply);
    if (times.first_reply < 0) {
      state.SkipWithError("no reply line within the time limit, or the program ended before one");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::map<long, ThreadUse> before = ReadThreads(spawned.pid);
    const Clock::time_point window_start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const std::map<long, ThreadUse> after = ReadThreads(spawned.pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - window_start).count();
    ThreadUse used;
    if (!program.running() || !UsedSince(before, after, &used)) {
      state.SkipWithError("the program or one of its threads ended while it idled");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["voluntary_wakeups_per_s"] =
        static_cast<double>(used.voluntary_switches) / seconds;
    state.counters["involuntary_switches_per_s"] =
        static_cast<double>(used.involuntary_switches) / seconds;
    state.counters["cpu_us_per_s"] = static_cast<double>(used.cpu_ns) / 1e3 / seconds;
    state.counters["threads"] = static_cast<double>(after.size());
    state.counters["voluntary_switches"] = static_cast<double>(used.voluntary_switches);
  }
}

BENCHMARK(BM_WindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DefaultRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_DefaultRunFirstOfDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FirstReply)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ExitFirstOfDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_IdleWakeups)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
