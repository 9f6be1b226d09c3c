// The per-app file of daily heartbeats under the user's local application-data folder.
//
// Location: AppDataDir("firebase-heartbeat") + "/heartbeats-" + the app identifier without the
// characters / \ ? % * : | " < > . , ; =. Layout: heartbeat.fbs (one FlatBuffers buffer, at most
// 512000 bytes).
//
// Thread-safety: none of its own. The constructor runs on the thread that creates the app; the
// owning heartbeat controller then calls `Update` (and the operations below) from its worker
// thread only, one at a time. Between processes, `Update` holds the storage's lock (LockPath, or
// the storage folder) from its read to its write. Failures are reported as each
// operation says; those that are logged go through the app's logger, with the storage path.
//
// File problems never reach the caller other than as a false result: whatever sits at the path
// is opened without blocking and refused (logged) unless it is a regular file; a file this
// process may not write (made read-only by its owner, or another user's) is not written, even
// where its folder would let a rename replace it; a symbolic link (on Windows too) is written
// through to its target and stays a link. A hard link is not kept: the rename gives the storage
// path a new file, and the file's other names keep the content they had. That is a limit left
// as it is: writing in place to keep the link would give up the whole-record guarantee of the
// rename, which matters more for a file only this program writes.
#ifndef FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_
#define FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "firebase_app/base/logger.h"
#include "firebase_app/files/file_io.h"
#include "firebase_app/files/file_lock.h"
#include "firebase_app/heartbeat/app_identifier.h"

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

// The folder that holds every app's storage file, in UTF-8, without creating it; empty when the
// local application-data folder cannot be found.
std::string StorageFolder();

class HeartbeatStorage {
 public:
  // Largest storage file that is read.
  static constexpr long kMaxFileSize = 512000;
  // Longest wait in `Update` for another writer to release the lock file.
  static constexpr std::chrono::milliseconds kLockWait{2000};

  // Finds the storage path for `app_id` (creating the folder) and creates the file, empty, if it
  // is missing. When no folder can be found the path stays empty and every later operation fails
  // (logged); something other than a regular file at the path is logged too, never waited on.
  // `logger` is not owned and must outlive the storage. Throws std::range_error with the text "bad
  // conversion" when `app_id` is not well-formed UTF-8. `app_id` is read where it lies, never
  // joined or copied whole: a file name longer than any file system accepts (kMaxFileNameLength)
  // is refused here, with one logged line that shows as much of it as a log message holds; every
  // later operation then fails without another.
  HeartbeatStorage(const AppIdentifier& app_id, const Logger& logger);

  HeartbeatStorage(const HeartbeatStorage&) = delete;
  HeartbeatStorage& operator=(const HeartbeatStorage&) = delete;

  // Reads the file into `out`. Returns true when the file could be opened, sized and read,
  // whatever its content. A file that cannot be used (larger than kMaxFileSize, or content that
  // does not verify as a heartbeat file) is moved aside to "<file>.damaged" beside it (the one
  // kept there before is replaced), an empty file takes its place, one warning names the kept
  // file, and `out` becomes an empty record, so recording goes on as on a first run. A file this
  // process may not write is not moved (it reads as empty; the write then refuses it). False
  // (logged) when it cannot be opened, its size is unknown or it cannot be read whole, it is not
  // a regular file, or it cannot be moved aside (a read-only folder); `out` is then unchanged.
  bool ReadStored(StoredHeartbeats* out) const;

  // Replaces the file's content with `record`. The new content goes to a temporary file of its
  // own beside it, which then replaces the old one in one step: whenever the process ends, and
  // whatever other process writes the same file, the file holds one whole record. The temporary
  // file's name carries the storage file's own name (".<name>.tmp-" and six characters); one
  // left by a writer that ended before its rename is removed by a later write once it is a day
  // old, and no other file (another program's, another app's) ever is.
  //
  // Where no temporary file can be made (a read-only folder), the file is rewritten in place: the
  // new record over the old one, the length cut only after it is all written, and the old bytes
  // written back when that fails, so a failed write (a full disk, a file size limit) leaves the
  // previous record readable. A process killed in the middle of an in-place write can still
  // leave a mix of both records, which reads as an empty record.
  //
  // A file this process may not write (IsReadOnlyFileUtf8) is not written (logged). Returns true
  // when the whole record was stored; false (logged) otherwise.
  bool WriteStored(const StoredHeartbeats& record) const;

  // Reads the stored record, lets `change` change it, and writes it back when `change` returns
  // true, holding the lock throughout so that another process's `Update` of the same file
  // neither interleaves nor loses this one's change, on the rename path and the in-place path
  // alike. The lock is the lock file (LockPath); where that cannot be used (something other than
  // a regular file there, a dangling link, no lock file can be made in a read-only folder) the
  // storage folder is locked instead, and a warning says so once per storage object. Waits at
  // most kLockWait for the lock (and not at all after StopWaiting); after that nothing is read
  // or written (logged). Where not even the folder can be locked, the change is made without a
  // lock. Returns true when the changed record was written.
  bool Update(const std::function<bool(StoredHeartbeats*)>& change) const;

  // Ends the lock wait of an `Update` now or later at once, from any thread: while another
  // process holds the lock, `Update` then returns false without reading or writing anything and
  // without a log line. A free lock is still taken. For shut-down, which must not wait for
  // another process.
  void StopWaiting() { stop_waiting_ = true; }

  // The lock file of `Update`: the storage path followed by ".lock", the file name cut first
  // (at a character boundary) where both would be longer than kMaxFileNameLength, so that every
  // storage file name the file system takes has a lock file. "" when the storage path is.
  std::string LockPath() const;

  // The storage file's path (UTF-8); "" when no application-data folder was found.
  const std::string& storage_path() const { return storage_path_; }

 private:
  // Logs why the storage file could not be opened: its own line when something other than a
  // regular file is there, else "Unable to open '<path>'<purpose>." (`purpose` such as
  // " for reading", or empty).
  void LogOpenFailure(FileOpenFailure failure, const char* purpose) const;

  // Takes `Update`'s lock into `*lock`: the lock file, else the storage folder (reported once).
  FileLock::Outcome Lock(FileLock* lock) const;

  // Moves the unreadable storage file aside (ReadStored), logging `reason` ("is damaged"), and
  // makes `*out` empty. False (logged) when it cannot be moved.
  bool SetAsideUnreadable(const char* reason, StoredHeartbeats* out) const;

  std::string storage_path_;
  // The file name is too long to be created: nothing is read or written.
  bool name_too_long_ = false;
  std::atomic<bool> stop_waiting_{false};
  // The lock file was found unusable and that was logged. Atomic: on Windows, the tests' writer
  // threads share one storage object.
  mutable std::atomic<bool> lock_file_reported_{false};
  const Logger& logger_;
};

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_HEARTBEAT_STORAGE_H_
