// HeartbeatStorage::ReadStored on any file content: it must never crash or read out of bounds,
// and whatever it reads must survive a write and a second read unchanged.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "firebase_app/base/log.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"

namespace {

void DiscardLog(firebase::LogLevel, const char*, void*) {}

char g_data_home[] = "/tmp/heartbeat-fuzz-XXXXXX";

void RemoveDataHome() {
  std::error_code ignored;
  std::filesystem::remove_all(g_data_home, ignored);
}

// The storage under a private data folder (removed at exit), made once per process.
firebase::heartbeat::HeartbeatStorage& Storage() {
  static firebase::Logger* const logger = [] {
    if (!mkdtemp(g_data_home)) std::abort();
    std::atexit(&RemoveDataHome);
    setenv("XDG_DATA_HOME", g_data_home, 1);
    firebase::LogSetCallback(&DiscardLog, nullptr);
    return new firebase::Logger(&firebase::SystemLogger::Get());
  }();
  static auto* const storage = new firebase::heartbeat::HeartbeatStorage(".fuzz", *logger);
  return *storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  firebase::heartbeat::HeartbeatStorage& storage = Storage();
  {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(storage.storage_path().c_str(), "wb"), &std::fclose);
    if (!file || (size > 0 && std::fwrite(data, 1, size, file.get()) != size)) std::abort();
  }
  firebase::heartbeat::StoredHeartbeats read;
  if (!storage.ReadStored(&read)) return 0;
  if (!storage.WriteStored(read)) std::abort();
  firebase::heartbeat::StoredHeartbeats again;
  if (!storage.ReadStored(&again) || !(again == read)) std::abort();
  return 0;
}
