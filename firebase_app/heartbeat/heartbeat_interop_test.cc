// Checks the heartbeat formats with tools written by others: the storage file decodes with
// flatc against heartbeat.fbs, and a payload decodes with Python's base64 and gzip modules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/testing/temp_folder.h"
#include "firebase_app/heartbeat/heartbeat_payload.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {
namespace {

// Runs `command` through the shell; true when it exits with 0.
bool RunShell(const std::string& command) { return std::system(command.c_str()) == 0; }

// A Python program that exits with 0 when the JSON value of `python_expression` (evaluated with
// `sys`, `json`, `base64` and `gzip` imported) equals the JSON text `expected_json`.
std::string PythonCheck(const std::string& python_expression, const std::string& expected_json) {
  return "python3 -c 'import sys, json, base64, gzip; sys.exit(0 if (" + python_expression +
         ") == json.loads(sys.argv[1]) else 1)' '" + expected_json + "'";
}

TEST(HeartbeatInteropTest, StorageFileDecodesWithFlatc) {
  LogRecorder log;
  Logger logger(&SystemLogger::Get());
  HeartbeatStorage storage(".interop", logger);
  StoredHeartbeats record;
  record.last_recorded_date = "2024-05-31";
  record.agents["fire-cpp/13.5.0 flutter-fire-core/4.6.0"] = {"2024-05-30", "2024-05-31"};
  record.agents["other/1"] = {};
  ASSERT_TRUE(storage.WriteStored(record));

  tavrolin::TempFolder out;
  ASSERT_TRUE(RunShell(std::string(FLATC_EXECUTABLE) + " --json --strict-json --raw-binary -o " +
                       out.path() + " " + HEARTBEAT_SCHEMA_PATH + " -- " + storage.storage_path()));
  const std::string decoded = out.File("heartbeats-interop.json");
  EXPECT_TRUE(RunShell(PythonCheck("json.load(open(\"" + decoded + "\"))",
                                   R"({"last_recorded_date": "2024-05-31", "agents": [
                  {"agent": "fire-cpp/13.5.0 flutter-fire-core/4.6.0",
                   "dates": ["2024-05-30", "2024-05-31"]},
                  {"agent": "other/1", "dates": []}]})")))
      << tavrolin::ReadTextFile(decoded);
}

TEST(HeartbeatInteropTest, PayloadDecodesWithPythonBase64AndGzip) {
  StoredHeartbeats record;
  record.agents["fire-cpp/13.5.0"] = {"2024-05-31"};
  const std::string payload = CompressAndEncode(BuildPayloadJson(record));
  ASSERT_FALSE(payload.empty());
  ASSERT_EQ(
      payload.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos);
  EXPECT_TRUE(RunShell(
      PythonCheck("json.loads(gzip.decompress(base64.urlsafe_b64decode(\"" + payload +
                      "\" + \"=\" * (-len(\"" + payload + "\") % 4))))",
                  R"({"heartbeats": [{"agent": "fire-cpp/13.5.0", "dates": ["2024-05-31"]}],
          "version": "2"})")));
}

}  // namespace
}  // namespace heartbeat
}  // namespace firebase
