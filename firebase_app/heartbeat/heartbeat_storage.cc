#include "firebase_app/heartbeat/heartbeat_storage.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "firebase_app/base/log.h"
#include "firebase_app/files/app_data_dir.h"
#include "firebase_app/files/file_io.h"
#include "firebase_app/files/file_lock.h"
#include "firebase_app/files/file_names.h"
#include "firebase_app/files/strict_utf8.h"
#include "firebase_app/heartbeat/heartbeat_generated.h"

namespace firebase {
namespace heartbeat {
namespace {

constexpr char kStorageFolderName[] = "firebase-heartbeat";
constexpr char kStorageFilePrefix[] = "heartbeats-";
// Characters that never reach the file name (the set [/\\?%*:|"<>.,;=]). None is a byte of a
// multi-byte UTF-8 sequence, so removing bytes removes exactly these characters.
constexpr char kRemovedFromFileName[] = "/\\?%*:|\"<>.,;=";
constexpr size_t kBuilderInitialSize = 1024;
constexpr flatbuffers::uoffset_t kMaxVerifierDepth = 64;
constexpr flatbuffers::uoffset_t kMaxVerifierTables = 1000000;
constexpr uint32_t kMaxRootOffset = 0x7FFFFFFF;
// The lock file of a storage file is its path with this suffix, the name cut first where both
// would not fit in one file name. No storage file name holds a full stop, so no storage file is
// ever taken for a lock file; two long names cut alike share a lock, which only serialises them.
constexpr char kLockFileSuffix[] = ".lock";
// An unreadable storage file is kept under its name with this suffix (one, the latest).
constexpr char kDamagedFileSuffix[] = ".damaged";
// No write takes this long: a temporary file older than this was left by a writer that ended
// before renaming it.
constexpr std::chrono::hours kStaleTemporaryFileAge(24);

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr Open(const std::string& path, FileAccess access, FileOpenFailure* failure = nullptr) {
  return FilePtr(OpenFileUtf8(path, access, failure), &std::fclose);
}

// Characters of kRemovedFromFileName as a view (the NUL after them excluded).
constexpr std::string_view kRemovedCharacters(kRemovedFromFileName);

// Whether a byte is one of kRemovedCharacters, looked up per byte: an app identifier may be as
// large as a message.
const std::array<bool, 256>& RemovedBytes() {
  static const std::array<bool, 256> removed = [] {
    std::array<bool, 256> table{};
    for (const char c : kRemovedCharacters) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();
  return removed;
}

bool IsRemoved(char c) { return RemovedBytes()[static_cast<unsigned char>(c)]; }

// The precision that prints no more of `text` than a log message can show, which then reads as
// with the whole text, without reading it all.
int LoggedLength(std::string_view text) {
  return static_cast<int>(std::min(text.size(), kMaxLogMessageLength));
}

std::string FileNameFor(const AppIdentifier& app_id) {
  std::string name = kStorageFilePrefix;
  for (const std::string_view part : app_id.parts()) {
    for (const char c : part) {
      if (!IsRemoved(c)) name += c;
    }
  }
  return name;
}

// The length of FileNameFor(app_id), counted as FileNameLength counts, without building it.
size_t FileNameLengthFor(const AppIdentifier& app_id) {
  size_t length = FileNameLength(kStorageFilePrefix);
  for (const std::string_view part : app_id.parts()) {
    size_t removed = 0;
    for (const char c : part) removed += IsRemoved(c);
    length += FileNameLength(part) - removed;
  }
  return length;
}

// The last component of `path`, and the folder before it.
std::string_view FileNameOf(const std::string& path) {
  return std::string_view(path).substr(path.rfind('/') + 1);
}
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool VerifyHeartbeatFile(const std::vector<uint8_t>& buffer) {
  if (buffer.size() <= sizeof(flatbuffers::uoffset_t)) return false;
  const uint32_t root = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buffer.data());
  if (root == 0 || root > kMaxRootOffset || root >= buffer.size()) return false;
  flatbuffers::Verifier verifier(buffer.data(), buffer.size(), kMaxVerifierDepth,
                                 kMaxVerifierTables, /*check_alignment=*/true);
  return fbs::VerifyHeartbeatFileBuffer(verifier);
}

StoredHeartbeats Decode(const std::vector<uint8_t>& buffer) {
  StoredHeartbeats record;
  const fbs::HeartbeatFile* file = fbs::GetHeartbeatFile(buffer.data());
  if (file->last_recorded_date()) record.last_recorded_date = file->last_recorded_date()->str();
  if (!file->agents()) return record;
  for (const fbs::AgentDates* entry : *file->agents()) {
    std::vector<std::string>& dates =
        record.agents[entry->agent() ? entry->agent()->str() : std::string()];
    if (!entry->dates()) continue;
    for (const flatbuffers::String* date : *entry->dates()) dates.push_back(date->str());
  }
  return record;
}

flatbuffers::DetachedBuffer Encode(const StoredHeartbeats& record) {
  flatbuffers::FlatBufferBuilder builder(kBuilderInitialSize);
  const auto last_recorded_date = builder.CreateString(record.last_recorded_date);
  std::vector<flatbuffers::Offset<fbs::AgentDates>> agents;
  for (const auto& [agent, dates] : record.agents) {
    const auto agent_text = builder.CreateString(agent);
    std::vector<flatbuffers::Offset<flatbuffers::String>> date_texts;
    for (const std::string& date : dates) date_texts.push_back(builder.CreateString(date));
    const auto date_vector = builder.CreateVector(date_texts);
    agents.push_back(fbs::CreateAgentDates(builder, agent_text, date_vector));
  }
  const auto agent_vector = builder.CreateVector(agents);
  builder.Finish(fbs::CreateHeartbeatFile(builder, last_recorded_date, agent_vector));
  return builder.Release();
}

// Writes `size` bytes from `data` at the start of `file`, cuts the file after them and puts it
// on stable storage. False on any failure.
bool WriteFromStart(std::FILE* file, const void* data, size_t size) {
  return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(data, 1, size, file) == size &&
         TruncateFile(file, static_cast<long>(size)) && SyncFileToDisk(file);
}

// Writes `bytes` to the new `file`, puts them on stable storage and closes it. False on any
// failure.
bool WriteAndClose(FilePtr file, const flatbuffers::DetachedBuffer& bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                       SyncFileToDisk(file.get());
  return std::fclose(file.release()) == 0 && written;
}

// Rewrites the existing `file` in place with `bytes`: the new bytes go over the old ones, and the
// length is cut only once they are all written. When that fails (a full disk, a file size
// limit), the previous bytes are written back over the start, which they filled before, so the
// previous record stays readable. False when the new record was not stored.
bool RewriteInPlace(FilePtr file, const flatbuffers::DetachedBuffer& bytes) {
  // Unbuffered: a failed write leaves nothing in a buffer to be written later.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  std::vector<uint8_t> previous;
  uint8_t chunk[4096];
  for (size_t read; (read = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0;) {
    previous.insert(previous.end(), chunk, chunk + read);
  }
  bool written = !std::ferror(file.get()) && WriteFromStart(file.get(), bytes.data(), bytes.size());
  if (!written) {
    std::clearerr(file.get());
    WriteFromStart(file.get(), previous.data(), previous.size());
  }
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

std::string StorageFolder() { return AppDataDir(kStorageFolderName, /*should_create=*/false); }

HeartbeatStorage::HeartbeatStorage(const AppIdentifier& app_id, const Logger& logger)
    : logger_(logger) {
  std::string error;
  const std::string folder = AppDataDir(kStorageFolderName, /*should_create=*/true, &error);
  if (!error.empty()) {
    logger_.LogError("%s", error.c_str());
  } else if (!folder.empty()) {
    // The checks read `app_id` in place: an app identifier as large as the app's name is never
    // copied for a file that could not be created.
    const auto& [first, second, third] = app_id.parts();
    if (!IsConvertibleUtf8(folder) ||
        !IsConvertibleUtf8({first, second, third}, kRemovedCharacters)) {
      throw std::range_error(kBadConversion);
    }
    if (FileNameLengthFor(app_id) > kMaxFileNameLength) {
      name_too_long_ = true;
      // The line shows no more of the identifier than a log message holds, read no further.
      logger_.LogError(
          "The heartbeat file name of '%.*s%.*s%.*s' is too long: no heartbeat is stored.",
          LoggedLength(first), first.data(), LoggedLength(second), second.data(),
          LoggedLength(third), third.data());
      return;
    }
    storage_path_ = folder + "/" + FileNameFor(app_id);
  }
  FileOpenFailure failure;
  if (Open(storage_path_, FileAccess::kReadCreating, &failure)) return;
  LogOpenFailure(failure, "");
}

void HeartbeatStorage::LogOpenFailure(FileOpenFailure failure, const char* purpose) const {
  if (failure == FileOpenFailure::kNotRegularFile) {
    logger_.LogError("'%s' is not a regular file: no heartbeat is stored.", storage_path_.c_str());
  } else {
    logger_.LogError("Unable to open '%s'%s.", storage_path_.c_str(), purpose);
  }
}

bool HeartbeatStorage::ReadStored(StoredHeartbeats* out) const {
  if (name_too_long_) return false;
  FileOpenFailure failure;
  FilePtr file = Open(storage_path_, FileAccess::kRead, &failure);
  if (!file) {
    LogOpenFailure(failure, " for reading");
    return false;
  }
  const long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
  if (size > kMaxFileSize) {
    file.reset();  // Windows renames no file held open by this process's handle
    return SetAsideUnreadable("is too large to read", out);
  }
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    logger_.LogError("Failed to determine size of '%s'.", storage_path_.c_str());
    return false;
  }
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  // A read that fails is not taken for damaged content: that would let the next write replace
  // heartbeats that are still on disk.
  if (!buffer.empty() && std::fread(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) {
    logger_.LogError("Unable to read '%s'.", storage_path_.c_str());
    return false;
  }
  if (buffer.empty()) {  // made by the constructor, nothing recorded yet
    *out = StoredHeartbeats();
    return true;
  }
  if (!VerifyHeartbeatFile(buffer)) {
    file.reset();
    return SetAsideUnreadable("is damaged", out);
  }
  *out = Decode(buffer);
  return true;
}

bool HeartbeatStorage::SetAsideUnreadable(const char* reason, StoredHeartbeats* out) const {
  const std::string target = ResolveLinksUtf8(storage_path_);
  // A file this process may not write is left to its owner: the next write says why it is not
  // replaced.
  if (IsReadOnlyFileUtf8(target)) {
    *out = StoredHeartbeats();
    return true;
  }
  const size_t name_start = target.find_last_of("/\\") + 1;
  const std::string kept = target.substr(0, name_start) +
                           FileNameWithSuffix(target.substr(name_start), kDamagedFileSuffix);
  if (!ReplaceFileUtf8(target, kept)) {
    logger_.LogError("'%s' %s and cannot be moved aside: no heartbeat is stored.",
                     storage_path_.c_str(), reason);
    return false;
  }
  // Made again at once, so that a link keeps naming a file.
  Open(target, FileAccess::kReadCreating);
  logger_.LogWarning("'%s' %s: it was kept as '%s', and heartbeats are recorded anew.",
                     storage_path_.c_str(), reason, kept.c_str());
  *out = StoredHeartbeats();
  return true;
}

bool HeartbeatStorage::WriteStored(const StoredHeartbeats& record) const {
  if (name_too_long_) return false;
  if (storage_path_.empty()) {
    logger_.LogError("Unable to open '%s' for writing.", storage_path_.c_str());
    return false;
  }
  // A link stays a link: its target is replaced.
  const std::string target = ResolveLinksUtf8(storage_path_);
  if (IsReadOnlyFileUtf8(target)) {
    logger_.LogError("'%s' is read-only: no heartbeat is stored.", storage_path_.c_str());
    return false;
  }
  const std::string_view file_name = FileNameOf(storage_path_);
  RemoveStaleFilesBesideUtf8(target, file_name, kStaleTemporaryFileAge);
  const flatbuffers::DetachedBuffer bytes = Encode(record);
  bool written = false;
  std::string temporary_path;
  // A temporary file of this write's own: writers of the same file never share one.
  if (FilePtr file(CreateFileBesideUtf8(target, file_name, &temporary_path), &std::fclose); file) {
    written = WriteAndClose(std::move(file), bytes) && ReplaceFileUtf8(temporary_path, target);
    if (!written) RemoveFileUtf8(temporary_path);
  } else if (FilePtr existing = Open(target, FileAccess::kUpdate)) {
    // No temporary file can be made (a read-only folder, say), but the file itself is writable.
    written = RewriteInPlace(std::move(existing), bytes);
  } else {
    logger_.LogError("Unable to open '%s' for writing.", storage_path_.c_str());
    return false;
  }
  if (!written) logger_.LogError("Unable to write '%s'.", storage_path_.c_str());
  return written;
}

FileLock::Outcome HeartbeatStorage::Lock(FileLock* lock) const {
  if (storage_path_.empty()) return FileLock::Outcome::kUnavailable;
  const std::string lock_path = LockPath();
  const FileLock::Outcome outcome = lock->Acquire(lock_path, kLockWait, &stop_waiting_);
  if (outcome != FileLock::Outcome::kUnavailable) return outcome;
  // Something that is not a usable file sits at the lock path, or no lock file can be made (a
  // read-only folder): the storage folder, which is there whenever the file is, serves instead.
  if (!lock_file_reported_.exchange(true)) {
    logger_.LogWarning("'%s' cannot be used as a lock file: the folder of '%s' is locked instead.",
                       lock_path.c_str(), storage_path_.c_str());
  }
  return lock->AcquireFolder(FolderOf(storage_path_), kLockWait, &stop_waiting_);
}

std::string HeartbeatStorage::LockPath() const {
  if (storage_path_.empty()) return std::string();
  return FolderOf(storage_path_) + "/" +
         FileNameWithSuffix(FileNameOf(storage_path_), kLockFileSuffix);
}

bool HeartbeatStorage::Update(const std::function<bool(StoredHeartbeats*)>& change) const {
  FileLock lock;
  const FileLock::Outcome locked = Lock(&lock);
  if (locked == FileLock::Outcome::kGivenUp) return false;
  if (locked == FileLock::Outcome::kTimedOut) {
    logger_.LogError("'%s' is held by another writer for too long: no heartbeat is stored.",
                     storage_path_.c_str());
    return false;
  }
  StoredHeartbeats record;
  return ReadStored(&record) && change(&record) && WriteStored(record);
}

}  // namespace heartbeat
}  // namespace firebase
