// The project settings a Firebase app is created with, and the configuration files they can be
// read from.
//
// Thread-safety: an `AppOptions` value is a plain record with no lock. The default config folder
// (`App::SetDefaultConfigPath`) is a process-wide string read without a lock; setting it while
// another thread searches the default files is not supported.
#ifndef FIREBASE_APP_APP_OPTIONS_H_
#define FIREBASE_APP_APP_OPTIONS_H_

#include <string>
#include <vector>

namespace firebase {

struct ConfigFileLookup;

// Eight owned option strings, each empty by default. Getters return NUL-terminated text valid
// until the field is next set; setters copy the given NUL-terminated text (null reads as empty).
// `app_id`, `api_key` and `project_id` are required: no app is created while one is empty.
class AppOptions {
 public:
  const char* package_name() const { return package_name_.c_str(); }
  void set_package_name(const char* value) { Assign(&package_name_, value); }
  const char* api_key() const { return api_key_.c_str(); }
  void set_api_key(const char* value) { Assign(&api_key_, value); }
  const char* app_id() const { return app_id_.c_str(); }
  void set_app_id(const char* value) { Assign(&app_id_, value); }
  const char* database_url() const { return database_url_.c_str(); }
  void set_database_url(const char* value) { Assign(&database_url_, value); }
  const char* tracking_id() const { return tracking_id_.c_str(); }
  void set_tracking_id(const char* value) { Assign(&tracking_id_, value); }
  const char* messaging_sender_id() const { return messaging_sender_id_.c_str(); }
  void set_messaging_sender_id(const char* value) { Assign(&messaging_sender_id_, value); }
  const char* storage_bucket() const { return storage_bucket_.c_str(); }
  void set_storage_bucket(const char* value) { Assign(&storage_bucket_, value); }
  const char* project_id() const { return project_id_.c_str(); }
  void set_project_id(const char* value) { Assign(&project_id_, value); }

  // Completes empty `app_id`, `api_key` and `project_id` from the default configuration files
  // (no other field is copied). Returns true when all three are non-empty afterwards; logs an
  // error otherwise. Options whose three required fields are set are never completed from a file.
  // When `lookups` is not null, every file looked for is appended to it (none when no file was
  // needed).
  bool FillRequiredFromDefaults(std::vector<ConfigFileLookup>* lookups = nullptr);

 private:
  static void Assign(std::string* field, const char* value) { *field = value ? value : ""; }

  std::string package_name_;
  std::string api_key_;
  std::string app_id_;
  std::string database_url_;
  std::string tracking_id_;
  std::string messaging_sender_id_;
  std::string storage_bucket_;
  std::string project_id_;
};

// The largest configuration file read, in bytes.
constexpr long kMaxConfigFileSize = 512000;

// How reading one configuration file turned out.
enum class ConfigFileStatus {
  kLoaded,      // read and parsed; its fields were copied
  kNotFound,    // no file at the path
  kUnreadable,  // the path is not UTF-8, or the file is there but could not be opened or read
  kTooLarge,    // larger than kMaxConfigFileSize bytes
  kInvalid,     // read, but not a configuration the embedded schema accepts
};

// One configuration file looked for: its path as searched (the default config folder followed by
// the file name, so relative to the current folder while no folder is set) and how it fared.
struct ConfigFileLookup {
  std::string path;
  ConfigFileStatus status;
};

// What completing options from the default configuration files came to (see `App::Create`).
struct OptionsCompletion {
  // The options as they stood after completion.
  AppOptions options;
  // Every file looked for, in lookup order, up to the one that loaded; empty when the required
  // options needed no file.
  std::vector<ConfigFileLookup> config_files;
};

// Fills `options` from the first readable default configuration file: the default config folder
// followed by "google-services-desktop.json", then by "google-services.json". With null
// `options` a new record is allocated and owned by the caller. Returns the filled record, or null
// (after an error naming both paths) when neither file loads; a record allocated here is freed
// then, while fields a failed attempt wrote into a caller's record stay. When `lookups` is not
// null, every file tried is appended to it with how it fared.
AppOptions* LoadFromDefaultFiles(AppOptions* options,
                                 std::vector<ConfigFileLookup>* lookups = nullptr);

// Reads the configuration file at the UTF-8 `path` (at most kMaxConfigFileSize bytes) into
// `options` and says how that went. A missing, unreadable or oversized file fails without a
// message of its own.
ConfigFileStatus LoadConfigFile(const char* path, AppOptions* options);

// LoadConfigFile(path, options) == ConfigFileStatus::kLoaded.
bool ReadConfigFile(const char* path, AppOptions* options);

// Parses the NUL-terminated JSON `text` against the embedded configuration schema and copies the
// project and chosen client fields into `options` (or into a new record owned by the caller when
// `options` is null). Returns the filled record, or null after logging why. Never reads past the
// terminating NUL, whatever the text holds.
AppOptions* ParseConfigJson(const char* text, AppOptions* options);

// The default config folder set by `App::SetDefaultConfigPath` ("" until then); it ends in a
// slash or backslash whenever it is not empty.
const std::string& DefaultConfigPath();

}  // namespace firebase

#endif  // FIREBASE_APP_APP_OPTIONS_H_
