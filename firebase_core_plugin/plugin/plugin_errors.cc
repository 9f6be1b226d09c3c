/*
 * Builds the texts of the plugin's own errors. After a failed app creation, InvalidOptionsError
 * gathers two lists, the required options still empty and the configuration files tried, and joins
 * them into one message whose closing advice depends on whether a lookup was recorded. The other
 * error has a fixed text and needs no input.
 */
#include "firebase_core_plugin/plugin/plugin_errors.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "firebase_app/base/escaped_text.h"

namespace firebase_core_windows {
namespace {

using firebase::ConfigFileStatus;

// `path` (UTF-8) made absolute against the current folder; unchanged if that fails.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::filesystem::u8path(path), error);
  // Normalising is purely textual, so it also works for a file that does not exist: "./a.json" in
  // /srv becomes /srv/a.json.
  return error ? path : absolute.lexically_normal().u8string();
}

std::string WhyNothingCame(const firebase::ConfigFileLookup& file) {
  switch (file.status) {
    // A file can load and still lack required options; "them" refers to the empty options listed
    // earlier in the message.
    case ConfigFileStatus::kLoaded:
      return "read, but it leaves them empty";
    case ConfigFileStatus::kNotFound:
      return "not found";
    case ConfigFileStatus::kUnreadable:
      return "could not be read";
    case ConfigFileStatus::kNotRegularFile:
      return "not a regular file";
    case ConfigFileStatus::kTooLarge:
      return "larger than the limit of " + std::to_string(firebase::kMaxConfigFileSize) + " bytes";
    case ConfigFileStatus::kInvalid:
      return file.invalid_reason;
    case ConfigFileStatus::kNoProjectInfo:
      return "has no project_info";
    case ConfigFileStatus::kNoUsableClient:
      return "has no client with client_info.android_client_info.package_name";
  }
  // Reached only for a value outside the cases above. Without a default case, compilers that check
  // enum switches can report a newly added status.
  return "unknown outcome";
}

std::string JoinedWithCommas(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    // The separator goes in only once text exists, so {"app_id", "api_key"} gives "app_id,
    // api_key" and an empty list gives "".
    if (!text.empty()) text += ", ";
    text += item;
  }
  return text;
}

}  // namespace

FlutterError InvalidOptionsError(const std::string& app_name,
                                 const firebase::OptionsCompletion& completion) {
  const firebase::AppOptions& options = completion.options;
  std::vector<std::string> empty_options;
  // An option is empty when its first byte is the terminator, so the accessors must not return
  // null here.
  if (options.app_id()[0] == '\0') empty_options.push_back("app_id");
  if (options.api_key()[0] == '\0') empty_options.push_back("api_key");
  if (options.project_id()[0] == '\0') empty_options.push_back("project_id");

  std::vector<std::string> files;
  for (const firebase::ConfigFileLookup& file : completion.config_files) {
    files.push_back(AbsolutePath(file.path) + " (" + WhyNothingCame(file) + ")");
  }

  std::string message =
      "Firebase app " + firebase::QuotedText(app_name) +
      " was not created: required options still empty: " + JoinedWithCommas(empty_options) + ".";
  if (files.empty()) {
    message += " Pass these options to initializeApp.";
  } else {
    message += " Configuration files looked for: " + JoinedWithCommas(files) +
               ". Pass these options to initializeApp or provide them in one of those files.";
  }
  return FlutterError("invalid-options", message);
}

FlutterError OptionsResourceUnavailableError() {
  return FlutterError("options-resource-unavailable",
                      "This platform holds no Firebase options resource. Pass the options to "
                      "initializeApp; missing app_id, api_key and project_id are completed from "
                      "the configuration file google-services-desktop.json or "
                      "google-services.json in the current folder.");
}

}  // namespace firebase_core_windows
