/*
 * Maps nullopt to and from an unset variable through the C library's environment calls.
 */
#include <stdlib.h>

#include "base/testing/environment_variable.h"

namespace tavrolin {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = getenv(name.c_str());
  // Copied at once, since a later setenv may invalidate getenv's pointer.
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  return (value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str())) == 0;
}

}  // namespace tavrolin
