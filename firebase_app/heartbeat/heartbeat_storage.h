// The per-app file of daily heartbeats under the user's local application-data folder.
//
// Location: AppDataDir("firebase-heartbeat") + "/heartbeats-" + the app identifier without the
// characters / \ ? % * : | " < > . , ; =. Layout: heartbeat.fbs (one FlatBuffers buffer, at most
// 512000 bytes).
//
// Thread-safety: none of its own. The constructor runs on the thread that creates the app; the
// owning heartbeat controller then calls `ReadStored` and `WriteStored` from its worker thread
// only, one at a time. Failures are reported as each operation says; those that are logged go
// through the app's logger, with the storage path.
#ifndef FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_
#define FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_

#include <map>
#include <string>
#include <vector>

#include "firebase_app/base/logger.h"

namespace firebase {
namespace heartbeat {

// The content of a storage file. Dates are "%Y-%m-%d" texts in UTC.
struct StoredHeartbeats {
  // Date of the last heartbeat recorded; "" when none.
  std::string last_recorded_date;
  // Recorded days per user agent, each list oldest first.
  std::map<std::string, std::vector<std::string>> agents;

  bool operator==(const StoredHeartbeats& other) const {
    return last_recorded_date == other.last_recorded_date && agents == other.agents;
  }
};

class HeartbeatStorage {
 public:
  // Largest storage file that is read.
  static constexpr long kMaxFileSize = 512000;

  // Finds the storage path for `app_id` (creating the folder) and creates the file, empty, if it
  // is missing. When no folder can be found the path stays empty and every later operation fails
  // (logged). `logger` is not owned and must outlive the storage. Throws std::range_error with
  // the text "bad conversion" when `app_id` is not well-formed UTF-8.
  HeartbeatStorage(const std::string& app_id, const Logger& logger);

  HeartbeatStorage(const HeartbeatStorage&) = delete;
  HeartbeatStorage& operator=(const HeartbeatStorage&) = delete;

  // Reads the file into `out`. Returns true when the file could be opened, sized and read,
  // whatever its content: content that does not verify as a heartbeat file reads as an empty
  // record. False (logged) when it cannot be opened, is larger than kMaxFileSize, its size is
  // unknown or it cannot be read whole; `out` is then unchanged.
  bool ReadStored(StoredHeartbeats* out) const;

  // Replaces the file's content with `record`. The new content goes to a temporary file of its
  // own beside it, which then replaces the old one in one step: whenever the process ends, and
  // whatever other process writes the same file, the file holds one whole record. Where no
  // temporary file can be made (a read-only folder), the file is rewritten in place. Returns true
  // when the whole record was stored; false (logged) otherwise.
  bool WriteStored(const StoredHeartbeats& record) const;

  // The storage file's path (UTF-8); "" when no application-data folder was found.
  const std::string& storage_path() const { return storage_path_; }

 private:
  std::string storage_path_;
  const Logger& logger_;
};

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_
