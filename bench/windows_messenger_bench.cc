// Round trip of a small message from the application module to a channel handler on the platform
// thread and back, through the real engine and the client layer, on Windows (under Wine on this
// project's machines), beside two floors measured in the same process, so in the same Wine session
// and under the same load: two threads handing a message and its answer to each other the ways the
// engine's threads reach each other on Windows.
//
//   BM_PostedMessageFloor  each thread has a message-only window and runs a message loop
//                          (GetMessageW, DispatchMessageW); the window procedure of one posts the
//                          next message to the other's window (PostMessageW): what the engine's
//                          task runner does for every hop that finds its thread asleep
//   BM_EventFloor          two auto-reset events, each thread waiting on one
//                          (WaitForSingleObject) and setting the other (SetEvent): a sleep and
//                          a wake-up on a kernel object, without a message queue
//   BM_MessengerRoundTrip  the module's send to its reply callback (bench/messenger_round_trips.h)
//
// A batch of each is measured in turn per iteration. Each reports the p50 and p99 round trip in
// microseconds, round trips per second and the CPU time all the process's threads spent per round
// trip; the messenger adds its p50, p99 and CPU time as ratios of the posted-message floor's, its
// p50 as a ratio of the event floor's, and the p50 of the outbound leg alone.
//
// Then a line of the log file (engine/log_file.h: the log a program without a console keeps,
// which gets every line the application module logs), against the floor of the line's write
// alone (WriteFile at the end of a file opened for appending): a module that logs its messages
// and replies, as the sample application does, pays it between a reply and its next send.
//
// Google Benchmark is not built for Windows here; this prints its figures in Google Benchmark's
// console shape: per benchmark the wall and process CPU time per iteration, the iteration count
// and the counters. Run: scripts/windows-bench.sh; bench/README.md keeps the figures.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/messenger_round_trips.h"
#include "bench/round_trips.h"
#include "engine/log_file.h"

namespace {

using bench::ProcessCpuNs;
using bench::RoundTrips;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRoundTripsPerIteration = 2000;
constexpr int kIterations = 10;
// Lines of the log benchmarks per iteration: with kIterations, about one rotation of the log.
constexpr uint32_t kLogLinesPerIteration = 1000;
// A line as the sample application logs a reply.
constexpr char kLogLine[] = "reply tavrolin.plugins/Sample: [\"ok\", 42, \"\\x01\\x02\"]";

constexpr UINT kPing = WM_APP;
constexpr UINT kPong = WM_APP + 1;
constexpr UINT kStop = WM_APP + 2;

int64_t NanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// One benchmark's figures, printed as Google Benchmark prints them.
struct Result {
  std::string name;
  int iterations = 0;
  int64_t elapsed_ns = 0;
  int64_t cpu_ns = 0;
  std::vector<std::pair<std::string, double>> counters;
  std::string error;  // Set when the benchmark could not run.
};

void PrintHeader() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  using WineVersion = const char*(__cdecl*)();
  const auto wine_version = reinterpret_cast<WineVersion>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  std::printf("Run on (%lu X processors), %s%s\n", system.dwNumberOfProcessors,
              wine_version != nullptr ? "under Wine " : "on Windows",
              wine_version != nullptr ? wine_version() : "");
  std::printf("%s\n%-40s %13s %13s %10s UserCounters...\n%s\n", std::string(100, '-').c_str(),
              "Benchmark", "Time", "CPU", "Iterations", std::string(100, '-').c_str());
}

void Print(const Result& result) {
  if (!result.error.empty()) {
    std::printf("%-40s ERROR OCCURRED: '%s'\n", result.name.c_str(), result.error.c_str());
    return;
  }
  const double iterations = result.iterations;
  std::printf("%-40s %10.1f ms %10.1f ms %10d", result.name.c_str(),
              static_cast<double>(result.elapsed_ns) / 1e6 / iterations,
              static_cast<double>(result.cpu_ns) / 1e6 / iterations, result.iterations);
  for (const auto& [name, value] : result.counters) std::printf(" %s=%.4g", name.c_str(), value);
  std::printf("\n");
  std::fflush(stdout);
}

// What the messenger's ratios divide by.
struct Figures {
  double p50_us = 0;
  double p99_us = 0;
  double cpu_us = 0;  // per round trip, every thread of the process
};

// The figures of `round_trips` as counters of `result`, and as Figures; `each` names what one
// sample times ("round_trip", "line").
Figures Report(Result& result, RoundTrips& round_trips, const std::string& each = "round_trip") {
  Figures figures;
  figures.p50_us = round_trips.PercentileMicros(0.50);
  figures.p99_us = round_trips.PercentileMicros(0.99);
  figures.cpu_us = round_trips.CpuMicrosEach();
  result.iterations = kIterations;
  result.elapsed_ns = round_trips.elapsed_ns;
  result.cpu_ns = round_trips.cpu_ns;
  result.counters = {{"p50_us", figures.p50_us},
                     {"p99_us", figures.p99_us},
                     {each + "s_per_s", round_trips.PerSecond()},
                     {"cpu_us_per_" + each, figures.cpu_us}};
  return figures;
}

void RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A message-only window of the calling thread, whose application messages (WM_APP and above) it
// hands to `on_message`. Destroyed on the same thread.
class MessageWindow {
 public:
  explicit MessageWindow(std::function<void(UINT)> on_message)
      : on_message_(std::move(on_message)) {
    static const bool registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = &MessageWindow::Procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = kClass;
      return RegisterClassW(&window_class) != 0;
    }();
    if (!registered) return;
    window_ = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
  }
  ~MessageWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // None when the window could not be made.
  HWND handle() const { return window_; }

 private:
  static constexpr wchar_t kClass[] = L"TavrolinBenchMessageWindow";

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || message < WM_APP) return DefWindowProcW(window, message, wparam, lparam);
    self->on_message_(message);
    return 0;
  }

  const std::function<void(UINT)> on_message_;
  HWND window_ = nullptr;
};

// `count` round trips between this thread's message-only window and one of an echo thread, each
// direction a posted message dispatched by the receiving thread's message loop. No samples when a
// window could not be made.
RoundTrips MeasurePostedMessages(uint32_t count) {
  RoundTrips round_trips;
  round_trips.samples_ns.reserve(count);
  HWND echo_window = nullptr;
  Clock::time_point sent_at;
  const auto send = [&] {
    sent_at = Clock::now();
    PostMessageW(echo_window, kPing, 0, 0);
  };
  MessageWindow sender([&](UINT) {
    round_trips.samples_ns.push_back(NanosecondsSince(sent_at));
    if (round_trips.samples_ns.size() < count) {
      send();
    } else {
      PostQuitMessage(0);
    }
  });
  if (sender.handle() == nullptr) return round_trips;
  const int64_t cpu_start_ns = ProcessCpuNs();
  std::promise<HWND> echo_made;
  std::thread echo([&echo_made, answer_to = sender.handle()] {
    MessageWindow window([answer_to](UINT message) {
      if (message == kStop) {
        PostQuitMessage(0);
      } else {
        PostMessageW(answer_to, kPong, 0, 0);
      }
    });
    echo_made.set_value(window.handle());
    if (window.handle() != nullptr) RunMessageLoop();
  });
  echo_window = echo_made.get_future().get();
  if (echo_window != nullptr) {
    const Clock::time_point start = Clock::now();
    send();
    RunMessageLoop();
    round_trips.elapsed_ns = NanosecondsSince(start);
    PostMessageW(echo_window, kStop, 0, 0);
  }
  echo.join();
  round_trips.cpu_ns = ProcessCpuNs() - cpu_start_ns;
  return round_trips;
}

// An auto-reset event: one waiter is released per SetEvent.
class Event {
 public:
  Event() : handle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Event() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool valid() const { return handle_ != nullptr; }
  void Set() { SetEvent(handle_); }
  void Wait() { WaitForSingleObject(handle_, INFINITE); }

 private:
  const HANDLE handle_;
};

// `count` round trips between this thread and an echo thread through two events. No samples when
// an event could not be made.
RoundTrips MeasureEvents(uint32_t count) {
  RoundTrips round_trips;
  Event request;
  Event answer;
  if (!request.valid() || !answer.valid()) return round_trips;
  round_trips.samples_ns.reserve(count);
  const int64_t cpu_start_ns = ProcessCpuNs();
  std::thread echo([&] {
    for (uint32_t i = 0; i < count; ++i) {
      request.Wait();
      answer.Set();
    }
  });
  const Clock::time_point start = Clock::now();
  for (uint32_t i = 0; i < count; ++i) {
    const Clock::time_point sent_at = Clock::now();
    request.Set();
    answer.Wait();
    round_trips.samples_ns.push_back(NanosecondsSince(sent_at));
  }
  round_trips.elapsed_ns = NanosecondsSince(start);
  echo.join();
  round_trips.cpu_ns = ProcessCpuNs() - cpu_start_ns;
  return round_trips;
}

// The floors and the messenger, a batch of each in turn per iteration, so that all three see the
// same load on a shared machine.
void RunRoundTrips() {
  Result posted_result;
  posted_result.name = "BM_PostedMessageFloor";
  Result event_result;
  event_result.name = "BM_EventFloor";
  Result result;
  result.name = "BM_MessengerRoundTrip";
  bench::EchoingEngine engine;
  if (!engine.running()) result.error = "the engine did not start";
  RoundTrips posted_messages;
  RoundTrips events;
  RoundTrips all;
  for (int i = 0; i < kIterations && result.error.empty(); ++i) {
    posted_messages.Add(MeasurePostedMessages(kRoundTripsPerIteration));
    events.Add(MeasureEvents(kRoundTripsPerIteration));
    all.Add(engine.Measure(kRoundTripsPerIteration, 0));
  }
  const size_t expected = size_t{kIterations} * kRoundTripsPerIteration;
  if (posted_messages.samples_ns.size() != expected) {
    posted_result.error = "the threads' windows could not be made";
  }
  if (events.samples_ns.size() != expected) event_result.error = "the events could not be made";
  if (result.error.empty() && all.samples_ns.size() != expected) {
    result.error = "round trips went missing";
  }
  const Figures posted_message_floor =
      posted_result.error.empty() ? Report(posted_result, posted_messages) : Figures();
  const Figures event_floor = event_result.error.empty() ? Report(event_result, events) : Figures();
  Print(posted_result);
  Print(event_result);
  if (!result.error.empty()) {
    Print(result);
    return;
  }
  const Figures figures = Report(result, all);
  result.counters.emplace_back("outbound_p50_us", engine.outbound().PercentileMicros(0.50));
  if (posted_message_floor.p50_us > 0) {
    result.counters.emplace_back("p50_vs_posted_message_floor",
                                 figures.p50_us / posted_message_floor.p50_us);
    result.counters.emplace_back("p99_vs_posted_message_floor",
                                 figures.p99_us / posted_message_floor.p99_us);
  }
  if (posted_message_floor.cpu_us > 0) {
    result.counters.emplace_back("cpu_vs_posted_message_floor",
                                 figures.cpu_us / posted_message_floor.cpu_us);
  }
  if (event_floor.p50_us > 0) {
    result.counters.emplace_back("p50_vs_event_floor", figures.p50_us / event_floor.p50_us);
  }
  Print(result);
}

// A folder of the benchmark's own in the temporary folder, removed with what is in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) return;
    path_ = std::wstring(temporary, length) + L"tavrolin-windows-messenger-bench-" +
            std::to_wstring(GetCurrentProcessId());
    if (!CreateDirectoryW(path_.c_str(), nullptr)) path_.clear();
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made.
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// Times `count` calls of `write_line`; their samples, wall and CPU time.
RoundTrips TimeLines(uint32_t count, const std::function<void()>& write_line) {
  RoundTrips lines;
  lines.samples_ns.reserve(count);
  const int64_t cpu_start_ns = ProcessCpuNs();
  const Clock::time_point start = Clock::now();
  for (uint32_t i = 0; i < count; ++i) {
    const Clock::time_point line_start = Clock::now();
    write_line();
    lines.samples_ns.push_back(NanosecondsSince(line_start));
  }
  lines.elapsed_ns = NanosecondsSince(start);
  lines.cpu_ns = ProcessCpuNs() - cpu_start_ns;
  return lines;
}

// The log file's lines against the bare appends of lines as long, in batches taken in turn.
void RunLogFile() {
  Result floor_result;
  floor_result.name = "BM_LogAppendFloor";
  Result result;
  result.name = "BM_LogFileLine";
  const ScratchFolder folder;
  const HANDLE floor_file =
      folder.path().empty()
          ? INVALID_HANDLE_VALUE
          : CreateFileW((folder.path() + L"\\floor.log").c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (floor_file == INVALID_HANDLE_VALUE) {
    floor_result.error = result.error = "no file in the temporary folder";
    Print(floor_result);
    Print(result);
    return;
  }
  // The log's lines start with a timestamp and end with "\r\n": the floor writes as many bytes.
  const std::string floor_line = "2027-01-04T13:57:22.123Z " + std::string(kLogLine) + "\r\n";
  engine::LogFile log(std::string(folder.path().begin(), folder.path().end()) + "\\bench.log");
  RoundTrips floor_lines;
  RoundTrips log_lines;
  for (int i = 0; i < kIterations; ++i) {
    floor_lines.Add(TimeLines(kLogLinesPerIteration, [&] {
      DWORD written = 0;
      WriteFile(floor_file, floor_line.data(), static_cast<DWORD>(floor_line.size()), &written,
                nullptr);
    }));
    log_lines.Add(TimeLines(kLogLinesPerIteration, [&] { log.Append(kLogLine); }));
  }
  CloseHandle(floor_file);
  if (log.GivenUp()) {
    result.error = "the log file failed (see the line above)";
    Print(result);
    return;
  }
  const Figures floor = Report(floor_result, floor_lines, "line");
  Print(floor_result);
  const Figures figures = Report(result, log_lines, "line");
  if (floor.p50_us > 0)
    result.counters.emplace_back("p50_vs_append_floor", figures.p50_us / floor.p50_us);
  Print(result);
}

}  // namespace

int main() {
  PrintHeader();
  RunRoundTrips();
  RunLogFile();
  return 0;
}
