/*
 * Changes the process's environment through setenv and unsetenv, which return 0 on success.
 */
#include <stdlib.h>

#include "base/testing/environment_variable.h"

namespace tavrolin {

bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  // The 1 makes setenv overwrite an existing value.
  return (value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str())) == 0;
}

}  // namespace tavrolin
