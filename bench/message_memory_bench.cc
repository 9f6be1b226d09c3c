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
// MESSAGE_MEMORY_BENCH_MIB=<n> adds a run of <n> MiB on each channel. With
// MESSAGE_MEMORY_BENCH_IN_PROCESS set, every measurement runs in the benchmark's own process, for a
// heap profiler (heaptrack follows no child); its figures then include what earlier runs left.
//
// Recorded figures: bench/README.md.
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

// Runs `body` in a child process, so that every measurement starts from a fresh heap; in this
// process when MESSAGE_MEMORY_BENCH_IN_PROCESS is set, for a heap profiler that follows no child.
bool Measure(const std::function<Measurement()>& body, Measurement* measurement) {
  if (std::getenv("MESSAGE_MEMORY_BENCH_IN_PROCESS") != nullptr) {
    *measurement = body();
    return measurement->reply_bytes > 0;
  }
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
