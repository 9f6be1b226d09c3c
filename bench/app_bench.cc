// App creation and configuration loading, each beside the floor it cannot beat, measured in the
// same run:
//   BM_AppCreate            App::Create of a new app (options complete): registry, heartbeat file
//                           creation and worker start. Deleting the app (untimed) joins the worker.
//   BM_FloorFileAndThread   creating an empty file and starting and joining a thread.
//   BM_ConfigFileLoad       ReadConfigFile of a typical configuration file.
//   BM_FloorParseSchema     parsing the embedded configuration schema alone.
#include <benchmark/benchmark.h>
#include <flatbuffers/idl.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "firebase_app/app/app.h"
#include "firebase_app/app/config_file.h"
#include "firebase_app/app/google_services_schema.h"
#include "firebase_app/base/log.h"

namespace {

constexpr char kConfig[] = R"({
  "project_info": {"project_number": "123456", "firebase_url": "https://demo.firebaseio.com",
                   "project_id": "demo-project", "storage_bucket": "demo.appspot.com"},
  "client": [{"client_info": {"mobilesdk_app_id": "1:123456:android:abc",
                              "android_client_info": {"package_name": "com.example.demo"}},
              "oauth_client": [{"client_id": "x.apps.googleusercontent.com", "client_type": 3}],
              "api_key": [{"current_key": "AIzaSyExampleKey1234"}],
              "services": {"analytics_service": {"status": 2,
                           "analytics_property": {"tracking_id": "UA-1"}},
                           "appinvite_service": {"status": 1}}}],
  "configuration_version": "1"})";

// A private data and configuration folder for the whole run.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/app-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
    std::ofstream(path_ + "/google-services.json") << kConfig;
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void DiscardLog(firebase::LogLevel, const char*, void*) {}

void BM_AppCreate(benchmark::State& state) {
  Folder();
  firebase::LogSetCallback(&DiscardLog, nullptr);
  firebase::AppOptions options;
  options.set_app_id("1:123456:android:abc");
  options.set_api_key("AIzaSyExampleKey1234");
  options.set_project_id("demo-project");
  static int count = 0;  // across repetitions too
  for (auto _ : state) {
    // A new name each time, so each app creates its heartbeat file.
    firebase::App* app =
        firebase::App::Create(options, ("bench-" + std::to_string(count++)).c_str());
    state.PauseTiming();
    delete app;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppCreate)->Unit(benchmark::kMicrosecond);

void BM_FloorFileAndThread(benchmark::State& state) {
  static int count = 0;
  for (auto _ : state) {
    const std::string path = Folder().path() + "/floor-" + std::to_string(count++);
    std::fclose(std::fopen(path.c_str(), "ab"));
    std::thread([] {}).join();
  }
}
BENCHMARK(BM_FloorFileAndThread)->Unit(benchmark::kMicrosecond);

void BM_ConfigFileLoad(benchmark::State& state) {
  firebase::LogSetCallback(&DiscardLog, nullptr);
  const std::string path = Folder().path() + "/google-services.json";
  for (auto _ : state) {
    firebase::AppOptions options;
    benchmark::DoNotOptimize(firebase::ReadConfigFile(path.c_str(), &options));
  }
}
BENCHMARK(BM_ConfigFileLoad)->Unit(benchmark::kMicrosecond);

void BM_FloorParseSchema(benchmark::State& state) {
  for (auto _ : state) {
    flatbuffers::IDLOptions options;
    options.skip_unexpected_fields_in_json = true;
    flatbuffers::Parser parser(options);
    benchmark::DoNotOptimize(parser.Parse(firebase::kGoogleServicesSchema));
  }
}
BENCHMARK(BM_FloorParseSchema)->Unit(benchmark::kMicrosecond);

}  // namespace
