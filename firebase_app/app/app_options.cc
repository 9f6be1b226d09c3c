/*
 * Completes an app's three required options from the default configuration files, reading those
 * files only when one of the three is empty.
 */
#include "firebase_app/app/app_options.h"

#include <memory>

#include "firebase_app/app/config_file.h"
#include "firebase_app/base/log.h"

namespace firebase {
namespace {

bool HasRequiredFields(const AppOptions& options) {
  return options.app_id()[0] != '\0' && options.api_key()[0] != '\0' &&
         options.project_id()[0] != '\0';
}

}  // namespace

bool AppOptions::FillRequiredFromDefaults(std::vector<ConfigFileLookup>* lookups) {
  if (!HasRequiredFields(*this)) {
    const std::unique_ptr<AppOptions> defaults(LoadFromDefaultFiles(nullptr, lookups));
    if (defaults) {
      // Each field is tested by itself, so a value the caller set wins over the file's.
      if (app_id_.empty()) app_id_ = defaults->app_id_;
      if (api_key_.empty()) api_key_ = defaults->api_key_;
      if (project_id_.empty()) project_id_ = defaults->project_id_;
    } else {
      LogError("Failed to load default options when attempting to populate missing fields");
    }
  }
  // Checked again because a file can load and still lack a field: with only the project ID missing
  // from both, the result is false.
  if (HasRequiredFields(*this)) return true;
  LogError("App ID, API key, and Project ID must be specified in App options.");
  return false;
}

}  // namespace firebase
