// Encode and decode speed of the standard message codec for three messages:
//   S: a list of a short string, a list of four short strings, and ten nulls;
//   M: a map of 1000 string keys to 64-bit integers;
//   L: a list of 1,000,000 doubles (8 MB).
// Beside them, in the same run: memcpy of 8 MB (the limit for L), a minimal hand-written codec
// into a tree of its own (the floor for S and M), a hand-written decoder into the codec's own
// value model (the model floor: what building EncodableValue costs, so that the codec's time over
// it is its own cost) and msgpack-c (a peer). After the table, the ratios against the goals:
// L at least 0.8x memcpy bandwidth; S and M within 1.5x of the floor and their decode within
// 1.2x of the model floor; S at least as fast as msgpack-c.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/codec_floor.h"
#include "bench/codec_model_floor.h"
#include "bench/msgpack_peer.h"
#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/codec/standard_message_codec.h"

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

constexpr int kNulls = 10;
constexpr int kMapEntries = 1000;
constexpr int kDoubles = 1000000;

const char* const kName = "initializeCore";
const char* const kItems[] = {"api-key", "app-id", "sender", "project"};

std::string Key(int i) {
  char key[16];
  std::snprintf(key, sizeof(key), "key%04d", i);
  return key;
}
int64_t Number(int i) { return int64_t{i} * 1000003; }
double Real(int i) { return i * 0.5; }

// The three messages in each library's own form.
struct Ours {
  EncodableValue s, m, l;
  Ours() {
    EncodableList small{kName, EncodableList(std::begin(kItems), std::end(kItems))};
    small.resize(2 + kNulls);
    s = EncodableValue(std::move(small));
    EncodableMap medium;
    for (int i = 0; i < kMapEntries; ++i) medium[EncodableValue(Key(i))] = Number(i);
    m = EncodableValue(std::move(medium));
    std::vector<double> large(kDoubles);
    for (int i = 0; i < kDoubles; ++i) large[i] = Real(i);
    l = EncodableValue(std::move(large));
  }
};

struct Floor {
  codec_floor::Node s, m, l;
  Floor() {
    codec_floor::List items;
    for (const char* item : kItems) items.push_back({std::string(item)});
    codec_floor::List small{{std::string(kName)}, {std::move(items)}};
    small.resize(2 + kNulls);
    s.value = std::move(small);
    codec_floor::Map medium;
    for (int i = 0; i < kMapEntries; ++i) medium[Key(i)].value = Number(i);
    m.value = std::move(medium);
    std::vector<double> large(kDoubles);
    for (int i = 0; i < kDoubles; ++i) large[i] = Real(i);
    l.value = std::move(large);
  }
};

struct Peer {
  msgpack_peer::SmallValue s;
  msgpack_peer::MediumValue m;
  msgpack_peer::LargeValue l;
  Peer() {
    s = {kName, std::vector<std::string>(std::begin(kItems), std::end(kItems)), kNulls};
    for (int i = 0; i < kMapEntries; ++i) m.emplace_back(Key(i), Number(i));
    l.resize(kDoubles);
    for (int i = 0; i < kDoubles; ++i) l[i] = Real(i);
  }
};

const Ours& OurValues() {
  static const Ours* values = new Ours();
  return *values;
}
const Floor& FloorValues() {
  static const Floor* values = new Floor();
  return *values;
}
const Peer& PeerValues() {
  static const Peer* values = new Peer();
  return *values;
}

const flutter::StandardMessageCodec& Codec() {
  return flutter::StandardMessageCodec::GetInstance();
}

void OursEncode(benchmark::State& state, const EncodableValue& value) {
  const flutter::StandardMessageCodec& codec = Codec();
  size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = codec.EncodeMessage(value);
    bytes = encoded->size();
    benchmark::DoNotOptimize(encoded->data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void OursDecode(benchmark::State& state, const EncodableValue& value) {
  const flutter::StandardMessageCodec& codec = Codec();
  const std::vector<uint8_t> encoded = *codec.EncodeMessage(value);
  for (auto _ : state) {
    auto decoded = codec.DecodeMessage(encoded);
    benchmark::DoNotOptimize(decoded.get());
  }
  state.SetBytesProcessed(state.iterations() * encoded.size());
}

void FloorEncode(benchmark::State& state, const codec_floor::Node& value) {
  for (auto _ : state) {
    std::vector<uint8_t> encoded = codec_floor::Encode(value);
    benchmark::DoNotOptimize(encoded.data());
  }
}

void FloorDecode(benchmark::State& state, const codec_floor::Node& value) {
  const std::vector<uint8_t> encoded = codec_floor::Encode(value);
  for (auto _ : state) {
    codec_floor::Node decoded;
    if (!codec_floor::Decode(encoded.data(), encoded.size(), &decoded)) state.SkipWithError("bad");
    benchmark::DoNotOptimize(&decoded);
  }
}

// Decodes the codec's own encoding of `value` by hand into the value model.
void ModelFloorDecode(benchmark::State& state, const EncodableValue& value) {
  const std::vector<uint8_t> encoded = *Codec().EncodeMessage(value);
  EncodableValue check;
  if (!codec_model_floor::Decode(encoded.data(), encoded.size(), &check) || check != value) {
    state.SkipWithError("the model floor decodes another value");
    return;
  }
  for (auto _ : state) {
    EncodableValue decoded;
    codec_model_floor::Decode(encoded.data(), encoded.size(), &decoded);
    benchmark::DoNotOptimize(&decoded);
  }
  state.SetBytesProcessed(state.iterations() * encoded.size());
}

template <typename Value>
void PeerEncode(benchmark::State& state, const Value& value) {
  for (auto _ : state) {
    msgpack_peer::Packed packed = msgpack_peer::Pack(value);
    benchmark::DoNotOptimize(packed.data());
  }
}

template <typename Value>
void PeerDecode(benchmark::State& state, const Value& value) {
  const msgpack_peer::Packed packed = msgpack_peer::Pack(value);
  for (auto _ : state) {
    if (!msgpack_peer::Unpack(packed)) state.SkipWithError("bad");
  }
}

void Memcpy(benchmark::State& state) {
  const std::vector<uint8_t> source(kDoubles * sizeof(double), 1);
  std::vector<uint8_t> destination(source.size());
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * source.size());
}

// Keeps every run's CPU time per iteration (steadier than wall time on a shared machine), in
// seconds, by name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      seconds_[run.run_name.str()] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  bool Has(const std::string& name) const { return seconds_.count(name) != 0; }

  // time(numerator) / time(denominator): how many times faster the denominator is.
  double Ratio(const std::string& numerator, const std::string& denominator) const {
    return seconds_.at(numerator) / seconds_.at(denominator);
  }

 private:
  std::map<std::string, double> seconds_;
};

void Register() {
  const Ours& ours = OurValues();
  const Floor& floor = FloorValues();
  const Peer& peer = PeerValues();
  benchmark::RegisterBenchmark("memcpy/8MB", Memcpy);
  benchmark::RegisterBenchmark("ours/encode/S", OursEncode, ours.s);
  benchmark::RegisterBenchmark("ours/decode/S", OursDecode, ours.s);
  benchmark::RegisterBenchmark("floor/encode/S", FloorEncode, floor.s);
  benchmark::RegisterBenchmark("floor/decode/S", FloorDecode, floor.s);
  benchmark::RegisterBenchmark("model/decode/S", ModelFloorDecode, ours.s);
  benchmark::RegisterBenchmark("msgpack/encode/S", PeerEncode<msgpack_peer::SmallValue>, peer.s);
  benchmark::RegisterBenchmark("msgpack/decode/S", PeerDecode<msgpack_peer::SmallValue>, peer.s);
  benchmark::RegisterBenchmark("ours/encode/M", OursEncode, ours.m);
  benchmark::RegisterBenchmark("ours/decode/M", OursDecode, ours.m);
  benchmark::RegisterBenchmark("floor/encode/M", FloorEncode, floor.m);
  benchmark::RegisterBenchmark("floor/decode/M", FloorDecode, floor.m);
  benchmark::RegisterBenchmark("model/decode/M", ModelFloorDecode, ours.m);
  benchmark::RegisterBenchmark("msgpack/encode/M", PeerEncode<msgpack_peer::MediumValue>, peer.m);
  benchmark::RegisterBenchmark("msgpack/decode/M", PeerDecode<msgpack_peer::MediumValue>, peer.m);
  benchmark::RegisterBenchmark("ours/encode/L", OursEncode, ours.l)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ours/decode/L", OursDecode, ours.l)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("floor/encode/L", FloorEncode, floor.l)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("floor/decode/L", FloorDecode, floor.l)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("msgpack/encode/L", PeerEncode<msgpack_peer::LargeValue>, peer.l)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("msgpack/decode/L", PeerDecode<msgpack_peer::LargeValue>, peer.l)
      ->Unit(benchmark::kMicrosecond);
}

void PrintGoals(const RecordingReporter& report) {
  struct Goal {
    const char* what;
    const char* numerator;
    const char* denominator;
    const char* target;
    bool at_least;
    double bound;
  };
  const Goal goals[] = {
      {"L encode, x memcpy bandwidth", "memcpy/8MB", "ours/encode/L", ">= 0.8", true, 0.8},
      {"L decode, x memcpy bandwidth", "memcpy/8MB", "ours/decode/L", ">= 0.8", true, 0.8},
      {"S encode, time / floor", "ours/encode/S", "floor/encode/S", "<= 1.5", false, 1.5},
      {"S decode, time / floor", "ours/decode/S", "floor/decode/S", "<= 1.5", false, 1.5},
      {"M encode, time / floor", "ours/encode/M", "floor/encode/M", "<= 1.5", false, 1.5},
      {"M decode, time / floor", "ours/decode/M", "floor/decode/M", "<= 1.5", false, 1.5},
      {"S decode, time / model floor", "ours/decode/S", "model/decode/S", "<= 1.2", false, 1.2},
      {"M decode, time / model floor", "ours/decode/M", "model/decode/M", "<= 1.2", false, 1.2},
      {"S encode, x msgpack-c speed", "msgpack/encode/S", "ours/encode/S", ">= 1.0", true, 1.0},
      {"S decode, x msgpack-c speed", "msgpack/decode/S", "ours/decode/S", ">= 1.0", true, 1.0},
  };
  std::printf("\n%-32s %8s %8s  %s\n", "goal", "ratio", "target", "met");
  for (const Goal& goal : goals) {
    if (!report.Has(goal.numerator) || !report.Has(goal.denominator)) continue;
    const double ratio = report.Ratio(goal.numerator, goal.denominator);
    const bool met = goal.at_least ? ratio >= goal.bound : ratio <= goal.bound;
    std::printf("%-32s %8.2f %8s  %s\n", goal.what, ratio, goal.target, met ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintGoals(reporter);
  benchmark::Shutdown();
  return 0;
}
