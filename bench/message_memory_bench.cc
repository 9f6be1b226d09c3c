// Resident memory of one large message's round trip from the application module: the peak above
// the idle footprint, as a multiple of the message's size, on a core channel (initializeApp with
// a name of the size, which the app core keeps) and on a plugin channel (a substitute plugin,
// which answers without reading the message). The idle footprint is the baseline, measured in
// the same run: each round trip runs in a child process of its own, which starts the engine with
// the plugins, makes a small round trip on the same channel, reads its resident size, resets its
// peak (/proc/self/clear_refs), makes the large round trip and reads its peak (VmHWM).
//
// Counters: peak_over_size (the peak above the idle footprint divided by the message's size),
// round_trip_s (the large round trip's wall time), reply_bytes. BM_AppCreatePeak is the core
// channel's floor: the app core's App::Create alone of an app with a name of the size, the
// name's own bytes included, which the round trip cannot go below. Its create_over_copy is the
// time of that App::Create over the time of one copy of the name into new memory, each the
// fastest of three processes of the same run.
//
// MESSAGE_MEMORY_BENCH_MIB=<n> adds a run of <n> MiB on each channel.
//
// Figures (release build, 2 shared cores under load), peak_over_size at 1 / 16 / 64 MiB:
//   core channel     13.9 / 14.0 / 13.0 before the reply stopped copying its record and name;
//                    8.0 / 8.0 / 8.0 after, of which the app core's App::Create alone takes 7.0
//                    (the name it is given included): the rest of the path adds the engine's
//                    copy of the message, held while the handler runs.
//                    5.0 / 5.0-6.0 / 4.0 once the app core stopped copying the name for its
//                    registry key, its log lines and its heartbeat file name (refused when too
//                    long for a file name), with App::Create alone at 2.9 / 3.0 / 3.0 (7.0 before;
//                    1.5-3.1 s at 64 MiB, 6.9 s before): the name it is given,
//                    the app's own copy and the app identifier (package, ".", name) that the
//                    heartbeat storage is made from.
//                    4.0-5.0 / 4.0-5.0 / 4.0 (256 MiB: 4.0) once the heartbeat storage read the
//                    app identifier in its parts instead of a joined copy (15 processors, load
//                    30-39), with App::Create alone at 2.0 at every size (3.0 before): the name it
//                    is given and the app's own copy. Where the 4 are, read from the resident size
//                    at each step of the 64 MiB round trip: while App::Create runs, 3 (the
//                    engine's copy of the message, the decoded name, the app's name); while the
//                    reply is encoded, 4 (the decoded name, which goes on into the reply, and the
//                    encoded reply beside the first and the third); while the engine copies the
//                    reply, 4 (the engine's copy of the message, the app's name, the encoded reply
//                    and the engine's copy of it). The last is the floor of this engine interface:
//                    the message's bytes stay valid until its delivery callback returns, and the
//                    engine copies an answer before FlutterDesktopMessengerSendResponse returns.
//                    At 1 and 16 MiB the allocator's heap, which keeps freed blocks of up to 32
//                    MiB for reuse, adds up to 1 more in some runs.
//   plugin channel   2.1 / 2.0 / 2.0 before and after: the module's message and the engine's copy.
// App::Create time of a name of 1 / 16 / 64 / 256 MiB over one copy of it (create_over_copy):
// 2.1-6.6 (0.09-0.17 s at 64 MiB, 15 processors, load 33-39), once the storage's checks looked
// bytes up in a table and its too-long log line read no more of the name than it shows; before,
// 0.53 s at 64 MiB (1.2 s on an earlier run), in callgrind at 1 MiB 118 instructions per byte of
// the name: 44 % the UTF-8 check (a memchr per byte for the characters left out), 30 % vsnprintf
// reading the whole identifier into a log line cut at 510 characters, 20 % the file name's
// length (a memchr per byte); after, 21 per byte, two thirds the UTF-8 check.
// Round trip of 256 MiB on the core channel: 48 s and 13.0 before, 34 s and 8.0 after, of which
// App::Create alone takes 24 s; at 64 MiB 13.7 s before, 9.5 s after. The time is first-touch
// page faults and copies, in proportion to the copies: no step is quadratic.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client_wrapper/objects/flutter_view_controller.h"
#include "client_wrapper/objects/plugin_registrar_manager.h"
#include "firebase_app/app/app.h"
#include "firebase_app/app/app_options.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin.h"
#include "plugins/substitute_plugin.h"

namespace {

constexpr char kPluginName[] = "PrintingPlugin";
constexpr uint32_t kWarmUpSize = 16;

enum class Channel { kCore, kPlugin };

struct Measurement {
  int64_t peak_bytes = 0;  // Above the idle footprint.
  double seconds = 0;
  uint64_t reply_bytes = 0;
};

// A field of /proc/self/status, in bytes.
int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// The message's second element: the options record on the core channel, null on the other.
std::vector<uint8_t> SecondElement(Channel channel) {
  if (channel == Channel::kPlugin) return {0x00};
  const firebase_core_windows::CoreFirebaseOptions options("api-key", "app-id", "sender",
                                                           "project");
  const auto encoded = firebase_core_windows::PluginChannelCodec().EncodeMessage(
      flutter::EncodableValue(flutter::CustomEncodableValue(options)));
  return *encoded;
}

std::string ChannelName(Channel channel) {
  return channel == Channel::kCore ? firebase_core_windows::kInitializeAppChannel
                                   : plugins::SubstituteChannelName(kPluginName);
}

// One round trip of a message whose name has `name_size` bytes; returns the reply's size.
uint64_t RoundTrip(flutter::BinaryMessenger& messenger, Channel channel, uint32_t name_size) {
  std::vector<uint8_t> start(sizeof(name_size));
  std::memcpy(start.data(), &name_size, sizeof(name_size));
  const std::string name = ChannelName(channel);
  start.insert(start.end(), name.begin(), name.end());
  start.push_back(0);
  const std::vector<uint8_t> second = SecondElement(channel);
  start.insert(start.end(), second.begin(), second.end());
  uint64_t reply_bytes = 0;
  messenger.SetMessageHandler(
      "bench.done", [&reply_bytes](const uint8_t* bytes, size_t size, flutter::BinaryReply) {
        if (size == sizeof(reply_bytes)) std::memcpy(&reply_bytes, bytes, size);
        PostQuitMessage(0);
      });
  messenger.Send("bench.start", start.data(), start.size());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return reply_bytes;
}

// Runs in the child process.
Measurement MeasureHere(Channel channel, uint32_t name_size) {
  char data_home[] = "/tmp/message-memory-bench-XXXXXX";
  setenv("XDG_DATA_HOME", mkdtemp(data_home), 1);
  const std::string module_path = MESSAGE_MEMORY_BENCH_MODULE_PATH;
  flutter::ProjectDescription project;
  project.aot_library_path = std::wstring(module_path.begin(), module_path.end());
  flutter::FlutterViewController controller(320, 240, project);
  Measurement measurement;
  if (controller.GetView() == nullptr) return measurement;
  flutter::FlutterEngine& engine = *controller.GetEngine();
  auto& registrars = flutter::PluginRegistrarManager::GetInstance();
  firebase_core_windows::FirebaseCorePlugin::RegisterWithRegistrar(
      registrars.GetRegistrar(engine.GetPluginRegistrar("FirebaseCorePluginCApi")));
  plugins::RegisterSubstitutePlugin(engine.GetPluginRegistrar(kPluginName), kPluginName);

  RoundTrip(*engine.GetMessenger(), channel, kWarmUpSize);
  const int64_t idle = StatusBytes("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto start = std::chrono::steady_clock::now();
  measurement.reply_bytes = RoundTrip(*engine.GetMessenger(), channel, name_size);
  measurement.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measurement.peak_bytes = StatusBytes("VmHWM") - idle;
  return measurement;
}

// The app core alone: App::Create of an app with a name of `name_size` bytes, the name included.
Measurement MeasureAppCreateHere(uint32_t name_size) {
  char data_home[] = "/tmp/message-memory-bench-XXXXXX";
  setenv("XDG_DATA_HOME", mkdtemp(data_home), 1);
  firebase::AppOptions options;
  options.set_app_id("app-id");
  options.set_api_key("api-key");
  options.set_project_id("project");
  delete firebase::App::Create(options, std::string(kWarmUpSize, 'w').c_str());
  const int64_t idle = StatusBytes("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::string name(name_size, 'a');
  const auto start = std::chrono::steady_clock::now();
  Measurement measurement;
  measurement.reply_bytes = firebase::App::Create(options, name.c_str()) != nullptr ? 1 : 0;
  measurement.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measurement.peak_bytes = StatusBytes("VmHWM") - idle;
  return measurement;
}

// The baseline of App::Create's time: one copy of a name of `name_size` bytes into new memory.
Measurement MeasureNameCopyHere(uint32_t name_size) {
  const std::string name(name_size, 'a');
  const auto start = std::chrono::steady_clock::now();
  std::string copy(name);
  benchmark::DoNotOptimize(copy.data());
  Measurement measurement;
  measurement.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measurement.reply_bytes = copy.size();
  return measurement;
}

// Runs `body` in a child process, so that every measurement starts from a fresh heap.
bool Measure(const std::function<Measurement()>& body, Measurement* measurement) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const Measurement here = body();
    const bool sent = write(pipe_ends[1], &here, sizeof(here)) == sizeof(here);
    _exit(sent ? 0 : 1);
  }
  close(pipe_ends[1]);
  const bool read_all =
      child > 0 && read(pipe_ends[0], measurement, sizeof(*measurement)) == sizeof(*measurement);
  close(pipe_ends[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return read_all && measurement->reply_bytes > 0;
}

void BM_LargeMessagePeak(benchmark::State& state) {
  const auto channel = static_cast<Channel>(state.range(0));
  const auto size = static_cast<uint32_t>(state.range(1) << 20);
  Measurement measurement;
  for (auto _ : state) {
    if (!Measure([channel, size] { return MeasureHere(channel, size); }, &measurement)) {
      state.SkipWithError("the round trip failed");
      return;
    }
  }
  state.SetLabel(channel == Channel::kCore ? "core channel" : "plugin channel");
  state.counters["peak_over_size"] =
      static_cast<double>(measurement.peak_bytes) / static_cast<double>(size);
  state.counters["round_trip_s"] = measurement.seconds;
  state.counters["reply_bytes"] = static_cast<double>(measurement.reply_bytes);
}

// The floor of the core channel: what the app core's App::Create alone takes for the name.
void BM_AppCreatePeak(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(1) << 20);
  // Each timed kTimings times, each time in a fresh process; the fastest counts, so that a
  // preemption on a loaded machine does not decide the ratio.
  constexpr int kTimings = 3;
  Measurement measurement;
  double create_s = 0;
  double copy_s = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTimings; ++i) {
      Measurement copy;
      if (!Measure([size] { return MeasureAppCreateHere(size); }, &measurement) ||
          !Measure([size] { return MeasureNameCopyHere(size); }, &copy)) {
        state.SkipWithError("the app was not created");
        return;
      }
      create_s = i == 0 ? measurement.seconds : std::min(create_s, measurement.seconds);
      copy_s = i == 0 ? copy.seconds : std::min(copy_s, copy.seconds);
    }
  }
  state.SetLabel("app core alone, with its name");
  state.counters["peak_over_size"] =
      static_cast<double>(measurement.peak_bytes) / static_cast<double>(size);
  state.counters["create_s"] = create_s;
  state.counters["create_over_copy"] = create_s / copy_s;
}

std::vector<int64_t> SizesMib() {
  std::vector<int64_t> sizes_mib = {1, 16, 64};
  if (const char* extra = std::getenv("MESSAGE_MEMORY_BENCH_MIB")) {
    sizes_mib.push_back(std::atoll(extra));
  }
  return sizes_mib;
}

void CoreSizes(benchmark::internal::Benchmark* benchmark) {
  for (int64_t size : SizesMib()) benchmark->Args({static_cast<int64_t>(Channel::kCore), size});
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  CoreSizes(benchmark);
  for (int64_t size : SizesMib()) benchmark->Args({static_cast<int64_t>(Channel::kPlugin), size});
}

BENCHMARK(BM_AppCreatePeak)
    ->ArgNames({"channel", "mib"})
    ->Apply(CoreSizes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeMessagePeak)
    ->ArgNames({"channel", "mib"})
    ->Apply(Sizes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
