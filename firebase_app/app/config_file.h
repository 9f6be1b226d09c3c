// The Firebase configuration file ("google-services-desktop.json" or "google-services.json"):
// finding it in the default config folder, reading it, and parsing it against the embedded
// schema (google_services.fbs) into `AppOptions`.
//
// Failure: every function returns false or null; parse failures are logged, as each function
// says. Thread-safety: reading and parsing touch no shared state and may run on any thread. The
// default config folder is a process-wide string read without a lock; setting it while another
// thread searches the default files is not supported.
#ifndef FIREBASE_APP_APP_CONFIG_FILE_H_
#define FIREBASE_APP_APP_CONFIG_FILE_H_

#include <string>
#include <vector>

#include "firebase_app/app/app_options.h"

namespace firebase {

// The largest configuration file read, in bytes.
constexpr long kMaxConfigFileSize = 512000;

// How reading one configuration file turned out.
enum class ConfigFileStatus {
  kLoaded,          // read and parsed; its fields were copied
  kNotFound,        // no file at the path
  kUnreadable,      // the path is not UTF-8, or the file is there but could not be opened or read
  kNotRegularFile,  // a folder, FIFO, device or the like is at the path (never waited on)
  kTooLarge,        // larger than kMaxConfigFileSize bytes
  kInvalid,         // read, but not JSON text that the embedded schema accepts
  kNoProjectInfo,   // valid for the schema, but without `project_info`
  kNoUsableClient,  // valid for the schema, but no client has an Android package name
};

// One configuration file looked for: its path as searched (the default config folder followed by
// the file name, so relative to the current folder while no folder is set) and how it fared.
struct ConfigFileLookup {
  std::string path;
  ConfigFileStatus status;
  // For kInvalid: why, in words its user can act on (DescribeInvalidConfig); else empty.
  std::string invalid_reason;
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
// `options` and says how that went. A path that is not well-formed UTF-8 fails with an error; a
// missing, unreadable or oversized file, or one that is not a regular file, fails without a
// message of its own. Never blocks on what is at the path (a FIFO, say). For kInvalid, says why
// into `invalid_reason` when it is not null (see DescribeInvalidConfig).
ConfigFileStatus LoadConfigFile(const char* path, AppOptions* options,
                                std::string* invalid_reason = nullptr);

// LoadConfigFile(path, options) == ConfigFileStatus::kLoaded.
bool ReadConfigFile(const char* path, AppOptions* options);

// ParseConfigJson into the non-null `options`, saying how it went: kLoaded, kInvalid,
// kNoProjectInfo or kNoUsableClient (each logged as ParseConfigJson logs it). For kInvalid, says
// why into `invalid_reason` when it is not null (see DescribeInvalidConfig).
ConfigFileStatus ParseConfig(const char* text, AppOptions* options,
                             std::string* invalid_reason = nullptr);

// Parses the NUL-terminated JSON `text` against the embedded configuration schema and copies the
// project and chosen client fields into `options` (or into a new record owned by the caller when
// `options` is null). Returns the filled record, or null after logging why. Never reads past the
// terminating NUL, whatever the text holds.
AppOptions* ParseConfigJson(const char* text, AppOptions* options);

// The folder searched for the default configuration files ("" until set); it ends in a slash or
// backslash whenever it is not empty.
const std::string& DefaultConfigPath();

// Sets the default config folder to `path` (null reads as ""), appending a backslash (a slash on
// POSIX, where the backslash is no separator) when the text is not empty and does not end in a
// slash or backslash. Backs `App::SetDefaultConfigPath`.
void StoreDefaultConfigPath(const char* path);

}  // namespace firebase

#endif  // FIREBASE_APP_APP_CONFIG_FILE_H_
