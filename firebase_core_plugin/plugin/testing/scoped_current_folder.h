// Test helper: a fresh temporary folder made the process's current folder while the object lives,
// so that the configuration files a test writes (or leaves out) are the ones the app core finds.
// The previous current folder comes back, and the folder is removed with its content, on
// destruction. Not thread-safe: the current folder is process-wide; one owner at a time.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_SCOPED_CURRENT_FOLDER_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_SCOPED_CURRENT_FOLDER_H_

#include <filesystem>
#include <string>

#include "base/testing/temp_folder.h"

namespace firebase_core_windows::testing {

class ScopedCurrentFolder {
 public:
  ScopedCurrentFolder();
  ~ScopedCurrentFolder();
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

  // The absolute path of `name` in the current folder, as the system reports that folder.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path previous_;
  tavrolin::TempFolder folder_;
};

}  // namespace firebase_core_windows::testing

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_TESTING_SCOPED_CURRENT_FOLDER_H_
