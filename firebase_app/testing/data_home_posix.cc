/*
 * Points XDG_DATA_HOME of this process at a test folder and later puts the earlier value back.
 * Saved() captures that value on its first call, so both functions that change the variable go
 * through it first. AddDataHomeForTesting only fills a map and leaves the process environment
 * alone.
 */
#include <stdlib.h>

#include <optional>
#include <string>

#include "firebase_app/testing/data_home.h"

namespace firebase {
namespace {

// $XDG_DATA_HOME as it was before the first SetDataHomeForTesting (nullopt: unset).
std::optional<std::string>& Saved() {
  static std::optional<std::string> value = [] {
    const char* folder = getenv("XDG_DATA_HOME");
    return folder != nullptr ? std::optional<std::string>(folder) : std::nullopt;
  }();
  return value;
}

}  // namespace

bool SetDataHomeForTesting(const std::string& folder) {
  // Called for its side effect: the old value must be captured before setenv overwrites it.
  Saved();
  return setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0;
}

void RestoreDataHomeForTesting() {
  if (Saved()) {
    setenv("XDG_DATA_HOME", Saved()->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

bool AddDataHomeForTesting(const std::string& folder,
                           std::map<std::string, std::string>* environment) {
  (*environment)["XDG_DATA_HOME"] = folder;
  return true;
}

std::string DataHomeForTesting() {
  const char* folder = getenv("XDG_DATA_HOME");
  return folder != nullptr ? folder : "";
}

}  // namespace firebase
