#include <stdlib.h>

#include <optional>
#include <string>

#include "base/testing/data_home.h"
#include "base/testing/scoped_environment.h"

namespace tavrolin {
namespace {

// $XDG_DATA_HOME set by SetDataHomeForTesting; none after RestoreDataHomeForTesting.
std::optional<ScopedEnvironment>& Override() {
  static std::optional<ScopedEnvironment> override;
  return override;
}

}  // namespace

// Each override first puts back the user's value, so that it is that value the next restore
// gives back.
bool SetDataHomeForTesting(const std::string& folder) {
  Override().reset();
  return Override().emplace("XDG_DATA_HOME", folder).ok();
}

void RestoreDataHomeForTesting() { Override().reset(); }

bool AddDataHomeForTesting(const std::string& folder,
                           std::map<std::string, std::string>* environment) {
  (*environment)["XDG_DATA_HOME"] = folder;
  return true;
}

std::string DataHomeForTesting() {
  const char* folder = getenv("XDG_DATA_HOME");
  return folder != nullptr ? folder : "";
}

}  // namespace tavrolin
