// The hand-out form of stored heartbeats: compact JSON
// {"heartbeats":[{"agent":...,"dates":[...]},...],"version":"2"}, gzip-compressed and encoded
// in web-safe base64 without padding. Pure functions; any thread may call.
#ifndef FIREBASE_APP_HEARTBEAT_HEARTBEAT_PAYLOAD_H_
#define FIREBASE_APP_HEARTBEAT_HEARTBEAT_PAYLOAD_H_

#include <string>

#include "firebase_app/heartbeat/heartbeat_storage.h"

namespace firebase {
namespace heartbeat {

// Longest encoded payload handed out.
constexpr size_t kMaxPayloadLength = 1024;

// The JSON of every agent of `record` with its dates, oldest first, in agent order.
std::string BuildPayloadJson(const StoredHeartbeats& record);

// The gzip member of `json` in web-safe base64 without trailing '='; "" when compression fails
// or the text would be longer than kMaxPayloadLength.
std::string CompressAndEncode(const std::string& json);

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_HEARTBEAT_PAYLOAD_H_
