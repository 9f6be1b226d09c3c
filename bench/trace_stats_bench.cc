// trace_stats_bench: `codec_tool trace --stats` over a trace of one million messages, against a
// line count of the same file over the same read path (BlockLineReader: large reads, memchr for
// the ends of line), the fair equivalent of `wc -l`, measured in the same iteration. Reports
// x_line_count, the ratio of the p50s (the goal: at most 2), and, once, `wc -l` itself run as a
// subprocess on the file, for information. cpu_x_line_count is the same ratio in processor time.
//
// The trace is generated once in the temporary folder: lines as engine/channel_trace.cc writes
// them, on eight channels (Firebase core, plugins, a flood channel), payloads of 4 to 100 bytes,
// answer times spread over three orders of magnitude, one in fifty never answered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tools/trace_inspector/block_line_reader.h"
#include "tools/trace_inspector/trace_stats.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMessages = 1000000;

std::string Hex(std::mt19937_64& random, size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(2 * bytes, '0');
  for (char& digit : hex) digit = kDigits[random() & 0xF];
  return hex;
}

const std::string& TracePath() {
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "trace_stats_bench.jsonl").string();
    const std::vector<std::string> channels = {
        "dev.flutter.pigeon.FirebaseCoreHostApi.initializeCore",
        "dev.flutter.pigeon.FirebaseCoreHostApi.initializeApp",
        "dev.flutter.pigeon.FirebaseAppHostApi.setAutomaticDataCollectionEnabled",
        "tavrolin.plugins/PrintingPlugin",
        "tavrolin.plugins/UrlLauncherWindows",
        "tavrolin.plugins/SharedPreferencesPlugin",
        "flutter/lifecycle",
        "flood/messages"};
    std::mt19937_64 random(3);
    std::lognormal_distribution<double> answer_time(5.0, 1.5);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs("{\"time_us\":12,\"registrar\":\"PrintingPlugin\",\"event\":\"requested\"}\n", out);
    int64_t time = 100;
    std::string line;
    for (int i = 0; i < kMessages; ++i) {
      time += static_cast<int64_t>(random() % 40);
      const size_t size = 4 + random() % 97;
      line = "{\"time_us\":" + std::to_string(time) + ",\"direction\":\"" +
             (random() % 4 == 0 ? "to_app" : "to_platform") + "\",\"channel\":\"" +
             channels[random() % channels.size()] + "\",\"size\":" + std::to_string(size) +
             ",\"hex\":\"" + Hex(random, size) + "\",";
      if (random() % 50 == 0) {
        line += "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null}\n";
      } else {
        const size_t reply = random() % 40;
        line += "\"reply_size\":" + std::to_string(reply) +
                ",\"reply_time_us\":" + std::to_string(static_cast<int64_t>(answer_time(random))) +
                ",\"reply_hex\":\"" + Hex(random, reply) + "\"}\n";
      }
      std::fputs(line.c_str(), out);
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

// Wall and processor time of one run.
struct Times {
  double wall = 0;
  double cpu = 0;
};

class Timer {
 public:
  Times Elapsed() const {
    return {std::chrono::duration<double>(Clock::now() - wall_).count(),
            static_cast<double>(std::clock() - cpu_) / CLOCKS_PER_SEC};
  }

 private:
  Clock::time_point wall_ = Clock::now();
  std::clock_t cpu_ = std::clock();
};

// The baseline: the lines of the file counted over the statistics' read path.
Times CountLines(uint64_t* lines) {
  const Timer timer;
  std::FILE* file = std::fopen(TracePath().c_str(), "rb");
  trace_inspector::BlockLineReader reader(file);
  std::string_view line;
  *lines = 0;
  while (reader.Next(&line)) ++*lines;
  std::fclose(file);
  return timer.Elapsed();
}

Times CollectStats(uint64_t* exchanges) {
  const Timer timer;
  std::FILE* file = std::fopen(TracePath().c_str(), "rb");
  trace_inspector::TraceStatsCollector collector{trace_inspector::TraceFilter()};
  trace_inspector::CollectTraceStats(file, &collector, [](uint64_t, const std::string&) {});
  std::fclose(file);
  *exchanges = collector.Result().exchanges;
  return timer.Elapsed();
}

double WcSeconds() {
  const Timer timer;
  const std::string command = "wc -l < '" + TracePath() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  return timer.Elapsed().wall;
}

double Median(const std::vector<Times>& runs, double Times::*field) {
  std::vector<double> values;
  for (const Times& run : runs) values.push_back(run.*field);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TraceStats(benchmark::State& state) {
  uint64_t lines = 0;
  uint64_t exchanges = 0;
  CountLines(&lines);  // Generates the trace and brings it into the page cache.
  std::vector<Times> stats_runs;
  std::vector<Times> count_runs;
  for (auto _ : state) {
    count_runs.push_back(CountLines(&lines));
    stats_runs.push_back(CollectStats(&exchanges));
    state.SetIterationTime(stats_runs.back().wall);
  }
  if (exchanges != kMessages || lines != kMessages + 1) {
    state.SkipWithError("the statistics did not count every message");
    return;
  }
  const double stats = Median(stats_runs, &Times::wall);
  const double count = Median(count_runs, &Times::wall);
  state.counters["stats_p50_ms"] = stats * 1e3;
  state.counters["line_count_p50_ms"] = count * 1e3;
  state.counters["x_line_count"] = stats / count;
  // The same in processor time, which a loaded machine disturbs less.
  state.counters["cpu_x_line_count"] =
      Median(stats_runs, &Times::cpu) / Median(count_runs, &Times::cpu);
  state.counters["wc_l_ms"] = WcSeconds() * 1e3;
  state.counters["MB"] = static_cast<double>(fs::file_size(TracePath())) / 1e6;
}

BENCHMARK(BM_TraceStats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
