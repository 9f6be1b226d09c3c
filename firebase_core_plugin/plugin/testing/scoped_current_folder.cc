/*
 * Saves the old current folder before switching; the destructor body switches back before folder_
 * is destroyed.
 */
#include "firebase_core_plugin/plugin/testing/scoped_current_folder.h"

namespace firebase_core_windows::testing {

ScopedCurrentFolder::ScopedCurrentFolder() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder_.path());
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  // Collects a failure to switch back, so the destructor does not throw.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::string ScopedCurrentFolder::File(const std::string& name) const {
  return (std::filesystem::current_path() / name).string();
}

}  // namespace firebase_core_windows::testing
