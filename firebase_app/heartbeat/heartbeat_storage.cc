#include "firebase_app/heartbeat/heartbeat_storage.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "firebase_app/files/app_data_dir.h"
#include "firebase_app/files/file_io.h"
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

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr Open(const std::string& path, const char* mode) {
  return FilePtr(OpenFileUtf8(path, mode), &std::fclose);
}

std::string FileNameFor(std::string app_id) {
  app_id.erase(
      std::remove_if(app_id.begin(), app_id.end(),
                     [](char c) { return c != '\0' && std::strchr(kRemovedFromFileName, c); }),
      app_id.end());
  return kStorageFilePrefix + app_id;
}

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

// Writes `bytes` to `file`, puts them on stable storage and closes it. False on any failure.
bool WriteAndClose(FilePtr file, const flatbuffers::DetachedBuffer& bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                       SyncFileToDisk(file.get());
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

HeartbeatStorage::HeartbeatStorage(const std::string& app_id, const Logger& logger)
    : logger_(logger) {
  std::string error;
  const std::string folder = AppDataDir(kStorageFolderName, /*should_create=*/true, &error);
  if (!error.empty()) {
    logger_.LogError("%s", error.c_str());
  } else if (!folder.empty()) {
    std::string path = folder + "/" + FileNameFor(app_id);
    if (!IsConvertibleUtf8(path)) throw std::range_error(kBadConversion);
    storage_path_ = std::move(path);
  }
  if (!Open(storage_path_, "ab")) logger_.LogError("Unable to open '%s'.", storage_path_.c_str());
}

bool HeartbeatStorage::ReadStored(StoredHeartbeats* out) const {
  FilePtr file = Open(storage_path_, "rb");
  if (!file) {
    logger_.LogError("Unable to open '%s' for reading.", storage_path_.c_str());
    return false;
  }
  const long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
  if (size > kMaxFileSize) {
    logger_.LogError("'%s' is too large to read.", storage_path_.c_str());
    return false;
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
  *out = VerifyHeartbeatFile(buffer) ? Decode(buffer) : StoredHeartbeats();
  return true;
}

bool HeartbeatStorage::WriteStored(const StoredHeartbeats& record) const {
  const flatbuffers::DetachedBuffer bytes = Encode(record);
  std::string temporary_path;
  FilePtr file(nullptr, &std::fclose);
  if (!storage_path_.empty()) {
    // A temporary file of this write's own: writers of the same file never share one.
    file.reset(CreateFileBesideUtf8(storage_path_, &temporary_path));
    // Where none can be made (a read-only folder, say), the file itself may still be writable.
    if (!file) file = Open(storage_path_, "wb");
  }
  if (!file) {
    logger_.LogError("Unable to open '%s' for writing.", storage_path_.c_str());
    return false;
  }
  bool written = WriteAndClose(std::move(file), bytes);
  if (!temporary_path.empty()) {
    written = written && ReplaceFileUtf8(temporary_path, storage_path_);
    if (!written) RemoveFileUtf8(temporary_path);
  }
  if (!written) logger_.LogError("Unable to write '%s'.", storage_path_.c_str());
  return written;
}

}  // namespace heartbeat
}  // namespace firebase
