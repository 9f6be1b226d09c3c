/*
 * Stores the default config folder and fills missing required options from the files found there.
 * Completion checks the three required fields, loads defaults only if one is empty, then checks
 * again to decide the result.
 */
#include "firebase_app/app_options.h"

#include <memory>
#include <string>

#include "firebase_app/app.h"
#include "firebase_app/log.h"
#include "firebase_app/no_destructor.h"

namespace firebase {
namespace {

// Process-wide and never destroyed: no lock guards it (see the header).
std::string& MutableDefaultConfigPath() {
  static NoDestructor<std::string> path;
  return *path;
}

bool HasRequiredFields(const AppOptions& options) {
  return options.app_id()[0] != '\0' && options.api_key()[0] != '\0' &&
         options.project_id()[0] != '\0';
}

}  // namespace

const std::string& DefaultConfigPath() { return MutableDefaultConfigPath(); }

void App::SetDefaultConfigPath(const char* path) {
  std::string& folder = MutableDefaultConfigPath();
  folder = path ? path : "";
  // "cfg" becomes "cfg\", "cfg/" stays as it is, and an empty folder gets no separator, which
  // would turn relative file names into rooted paths.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
}

bool AppOptions::FillRequiredFromDefaults(std::vector<ConfigFileLookup>* lookups) {
  if (!HasRequiredFields(*this)) {
    // Loading into a separate record keeps values already set here from being overwritten.
    const std::unique_ptr<AppOptions> defaults(LoadFromDefaultFiles(nullptr, lookups));
    if (defaults) {
      if (app_id_.empty()) app_id_ = defaults->app_id_;
      if (api_key_.empty()) api_key_ = defaults->api_key_;
      if (project_id_.empty()) project_id_ = defaults->project_id_;
    } else {
      LogError("Failed to load default options when attempting to populate missing fields");
    }
  }
  if (HasRequiredFields(*this)) return true;
  LogError("App ID, API key, and Project ID must be specified in App options.");
  return false;
}

}  // namespace firebase
