#include "firebase_app/app/config_file.h"

#include <flatbuffers/idl.h>
#include <flatbuffers/verifier.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firebase_app/app/config_diagnosis.h"
#include "firebase_app/app/google_services_generated.h"
#include "firebase_app/app/google_services_schema.h"
#include "firebase_app/base/log.h"
#include "firebase_app/base/no_destructor.h"
#include "firebase_app/files/file_io.h"
#include "firebase_app/files/strict_utf8.h"

namespace firebase {
namespace {

// Limits of the verifier run over the buffer the JSON parser built.
constexpr flatbuffers::uoffset_t kMaxVerifierDepth = 64;
constexpr flatbuffers::uoffset_t kMaxVerifierTables = 1000000;

// Order is precedence: the second name is tried only if the first does not load.
const char* const kDefaultConfigFileNames[] = {"google-services-desktop.json",
                                               "google-services.json"};

using Setter = void (AppOptions::*)(const char*);

// An absent field keeps the value the option already has, whereas a field that is present but
// empty overwrites it with "".
void CopyIfPresent(const flatbuffers::String* value, Setter set, AppOptions* options) {
  if (value) (options->*set)(value->c_str());
}

// The first client whose `client_info.android_client_info.package_name` is present (an empty
// name counts), or null.
const fbs::Client* ChooseClient(
    const flatbuffers::Vector<flatbuffers::Offset<fbs::Client>>* clients) {
  if (!clients) return nullptr;
  for (const fbs::Client* client : *clients) {
    const fbs::ClientInfo* info = client->client_info();
    if (info && info->android_client_info() && info->android_client_info()->package_name()) {
      return client;
    }
  }
  return nullptr;
}

void CopyClient(const fbs::Client& client, AppOptions* options) {
  // Neither `info` nor its Android part is checked here, because `ChooseClient` returns only
  // clients that have both. Another caller would have to guarantee the same.
  const fbs::ClientInfo* info = client.client_info();
  CopyIfPresent(info->android_client_info()->package_name(), &AppOptions::set_package_name,
                options);
  if (const auto* keys = client.api_key()) {
    // Takes the first entry that has a `current_key`, even an empty one, and skips entries without
    // it. If none has one, the previous API key stays.
    for (const fbs::ApiKey* key : *keys) {
      if (key->current_key()) {
        options->set_api_key(key->current_key()->c_str());
        break;
      }
    }
  }
  CopyIfPresent(info->mobilesdk_app_id(), &AppOptions::set_app_id, options);
  const fbs::Services* services = client.services();
  // Each level of the analytics data is optional, so a null at one level carries through to the
  // next and the tracking id is left alone.
  const fbs::AnalyticsService* analytics = services ? services->analytics_service() : nullptr;
  const fbs::AnalyticsProperty* property = analytics ? analytics->analytics_property() : nullptr;
  if (property) CopyIfPresent(property->tracking_id(), &AppOptions::set_tracking_id, options);
}

// Copies the project fields and the chosen client's fields. Returns kLoaded, or the missing part
// (kNoProjectInfo, kNoUsableClient) after logging it.
ConfigFileStatus CopyConfig(const fbs::GoogleServices& config, AppOptions* options) {
  const fbs::ProjectInfo* project = config.project_info();
  if (!project) {
    LogError("'project_info' not found in Firebase config.");
    return ConfigFileStatus::kNoProjectInfo;
  }
  // The project fields are copied before a client is looked for, so they are already in `options`
  // when the result is `kNoUsableClient`.
  CopyIfPresent(project->firebase_url(), &AppOptions::set_database_url, options);
  CopyIfPresent(project->project_number(), &AppOptions::set_messaging_sender_id, options);
  CopyIfPresent(project->storage_bucket(), &AppOptions::set_storage_bucket, options);
  CopyIfPresent(project->project_id(), &AppOptions::set_project_id, options);
  const fbs::Client* client = ChooseClient(config.client());
  if (!client) {
    LogError("'client' data (oauth client ID, API key etc.) not found in Firebase config.");
    return ConfigFileStatus::kNoUsableClient;
  }
  CopyClient(*client, options);
  return ConfigFileStatus::kLoaded;
}

// Process-wide and never destroyed: no lock guards it (see the header).
std::string& MutableDefaultConfigPath() {
  static NoDestructor<std::string> path;
  return *path;
}

void WarnAboutEmptyFields(const AppOptions& options) {
  const struct {
    const char* value;
    const char* label;
  } fields[] = {{options.database_url(), "Database URL"},
                {options.storage_bucket(), "Storage bucket"},
                {options.project_id(), "Project ID"},
                {options.api_key(), "API key"},
                {options.app_id(), "App ID"}};
  for (const auto& field : fields) {
    // Tests the first character, so an option counts as unset when its text is empty.
    if (field.value[0] == '\0') LogWarning("%s not set in the Firebase config.", field.label);
  }
}

// ParseConfig of `text`, which a NUL follows; NUL bytes inside it (which end the parser's
// reading early) are part of what DescribeInvalidConfig reads.
ConfigFileStatus ParseConfigText(std::string_view text, AppOptions* options,
                                 std::string* invalid_reason) {
  flatbuffers::IDLOptions parser_options;
  parser_options.skip_unexpected_fields_in_json = true;
  flatbuffers::Parser parser(parser_options);
  if (!parser.Parse(kGoogleServicesSchema)) {
    LogError("parse_schema_ok");
    LogAssert("Failed to load Firebase resource schema: %s.", parser.error_.c_str());
    return ConfigFileStatus::kInvalid;
  }
  // Only a JSON object of the root type is accepted: the text cannot declare schema items. The
  // parser reads up to the NUL that ends `text` (or an earlier one).
  if (!parser.ParseJson(text.data())) {
    LogError(
        "Failed to parse Firebase config: %s. Check the config string passed to "
        "App::CreateFromJsonConfig()",
        parser.error_.c_str());
    if (invalid_reason) *invalid_reason = DescribeInvalidConfig(text, parser.error_);
    return ConfigFileStatus::kInvalid;
  }
  flatbuffers::Verifier verifier(parser.builder_.GetBufferPointer(), parser.builder_.GetSize(),
                                 kMaxVerifierDepth, kMaxVerifierTables,
                                 /*check_alignment=*/true);
  if (!fbs::VerifyGoogleServicesBuffer(verifier)) {
    LogError(
        "Failed to parse Firebase config: integrity check failed. Check the config string "
        "passed to App::CreateFromJsonConfig()");
    if (invalid_reason) *invalid_reason = "its parsed data failed the integrity check";
    return ConfigFileStatus::kInvalid;
  }
  const ConfigFileStatus status =
      CopyConfig(*fbs::GetGoogleServices(parser.builder_.GetBufferPointer()), options);
  WarnAboutEmptyFields(*options);
  return status;
}

}  // namespace

const std::string& DefaultConfigPath() { return MutableDefaultConfigPath(); }

void StoreDefaultConfigPath(const char* path) {
  // The backslash is no separator on POSIX: there a slash is appended.
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  std::string& folder = MutableDefaultConfigPath();
  folder = path ? path : "";
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += kSeparator;
}

AppOptions* LoadFromDefaultFiles(AppOptions* options, std::vector<ConfigFileLookup>* lookups) {
  std::unique_ptr<AppOptions> allocated;
  if (!options) {
    allocated = std::make_unique<AppOptions>();
    options = allocated.get();
  }
  std::string failed_paths;
  for (const char* file_name : kDefaultConfigFileNames) {
    const std::string path = DefaultConfigPath() + file_name;
    std::string invalid_reason;
    const ConfigFileStatus status = LoadConfigFile(path.c_str(), options, &invalid_reason);
    if (lookups) lookups->push_back({path, status, std::move(invalid_reason)});
    if (status == ConfigFileStatus::kLoaded) {
      allocated.release();
      return options;
    }
    if (!failed_paths.empty()) failed_paths += ", ";
    failed_paths += path;
  }
  LogError("Unable to load Firebase app options ([%s] are missing or malformed)",
           failed_paths.c_str());
  return nullptr;
}

ConfigFileStatus LoadConfigFile(const char* path, AppOptions* options,
                                std::string* invalid_reason) {
  if (!IsConvertibleUtf8(path)) {
    LogError("Can't convert path '%s' to UTF-16: %s", path, kBadConversion);
    return ConfigFileStatus::kUnreadable;
  }
  FileOpenFailure failure;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      OpenFileUtf8(path, FileAccess::kRead, &failure), &std::fclose);
  switch (failure) {
    case FileOpenFailure::kNone:
      break;
    case FileOpenFailure::kNotFound:
      return ConfigFileStatus::kNotFound;
    case FileOpenFailure::kNotRegularFile:
      return ConfigFileStatus::kNotRegularFile;
    case FileOpenFailure::kOther:
      return ConfigFileStatus::kUnreadable;
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return ConfigFileStatus::kUnreadable;
  const long size = std::ftell(file.get());
  if (size > kMaxConfigFileSize) return ConfigFileStatus::kTooLarge;
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return ConfigFileStatus::kUnreadable;
  std::vector<char> text(static_cast<size_t>(size) + 1);
  if (std::fread(text.data(), 1, static_cast<size_t>(size), file.get()) !=
      static_cast<size_t>(size)) {
    return ConfigFileStatus::kUnreadable;
  }
  text[static_cast<size_t>(size)] = '\0';
  return ParseConfigText(std::string_view(text.data(), static_cast<size_t>(size)), options,
                         invalid_reason);
}

bool ReadConfigFile(const char* path, AppOptions* options) {
  return LoadConfigFile(path, options) == ConfigFileStatus::kLoaded;
}

ConfigFileStatus ParseConfig(const char* text, AppOptions* options, std::string* invalid_reason) {
  return ParseConfigText(text, options, invalid_reason);
}

AppOptions* ParseConfigJson(const char* text, AppOptions* options) {
  std::unique_ptr<AppOptions> allocated;
  if (!options) {
    allocated = std::make_unique<AppOptions>();
    options = allocated.get();
  }
  // On failure a record allocated here is freed, while a caller's record may keep fields copied
  // before the failure.
  if (ParseConfig(text, options) != ConfigFileStatus::kLoaded) return nullptr;
  allocated.release();
  return options;
}

}  // namespace firebase
