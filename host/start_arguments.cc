#include "host/start_arguments.h"

#include <algorithm>

#include "firebase_app/app/app.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "host/log_file_setup.h"

void UseConfigFolderArgument(const std::vector<std::string>& arguments) {
  constexpr char kConfigFolderOption[] = "--config-dir";
  const std::string* folder = nullptr;
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == kConfigFolderOption) folder = &arguments[++i];
  }
  if (folder != nullptr) firebase::App::SetDefaultConfigPath(folder->c_str());
}

namespace {

// `path` as the user's file manager writes it: the app core joins folders with '/', which
// Windows takes but does not show.
std::string AsShown(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

}  // namespace

void AddDesktopStartArguments(std::vector<std::string>* arguments) {
  const std::vector<std::string> added = {"--desktop-start", "--log-file", AsShown(LogFilePath()),
                                          "--heartbeat-folder",
                                          AsShown(firebase::heartbeat::StorageFolder())};
  arguments->insert(arguments->begin(), added.begin(), added.end());
}
