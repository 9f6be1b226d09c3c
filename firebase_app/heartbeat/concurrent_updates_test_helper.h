// Test helper: several running instances of the program recording into one heartbeat file at the
// same moment, each through HeartbeatStorage::Update with days of its own.
#ifndef FIREBASE_APP_HEARTBEAT_CONCURRENT_UPDATES_TEST_HELPER_H_
#define FIREBASE_APP_HEARTBEAT_CONCURRENT_UPDATES_TEST_HELPER_H_

#include <functional>

#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace heartbeat {

// Starts `writers` writers together (ChildProcess: processes on POSIX, threads on Windows), each
// running `prepare` first (in the writer) and then storing `days` days of its own, one Update
// each, into `storage`. Expects (EXPECT) every update to store its day, the file to hold every
// writer's days, no error line, and at most one line about an unusable lock file per writer
// (`log`, which a POSIX writer records into its own copy of).
void ExpectConcurrentUpdatesKeepEveryDay(
    const HeartbeatStorage& storage, const LogRecorder& log, int writers, int days,
    const std::function<void()>& prepare = [] {});

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_CONCURRENT_UPDATES_TEST_HELPER_H_
