/*
 * Works on the argument list before the engine starts: one function reads an option from it, the
 * other puts options in front.
 */
#include "host/start_arguments.h"

#include "firebase_app/app/app.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "host/shown_path.h"

void UseConfigFolderArgument(const std::vector<std::string>& arguments) {
  constexpr char kConfigFolderOption[] = "--config-dir";
  const std::string* folder = nullptr;
  // A trailing option without a value is ignored. A value is skipped once taken: in "--config-dir
  // --config-dir x" the folder is the second word.
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == kConfigFolderOption) folder = &arguments[++i];
  }
  if (folder != nullptr) firebase::App::SetDefaultConfigPath(folder->c_str());
}

void AddDesktopStartArguments(const std::string& log_file, std::vector<std::string>* arguments) {
  const std::vector<std::string> added = {"--desktop-start", "--log-file", ShownPath(log_file),
                                          "--heartbeat-folder",
                                          ShownPath(firebase::heartbeat::StorageFolder())};
  arguments->insert(arguments->begin(), added.begin(), added.end());
}
