/*
 * Keeps the test folder in the process environment, where child processes started later inherit it
 * too.
 */
#include <stdlib.h>

#include <string>

#include "firebase_app/data_home.h"

namespace firebase {

bool SetDataHomeForTesting(const std::string& folder) {
  return setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0;
}

std::string DataHomeForTesting() {
  const char* folder = getenv("XDG_DATA_HOME");
  return folder != nullptr ? folder : "";
}

}  // namespace firebase
