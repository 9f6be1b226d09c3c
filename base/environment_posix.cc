/*
 * Copies the variable's bytes out of getenv unconverted; a null result becomes nullopt.
 */
#include <stdlib.h>

#include "base/environment.h"

namespace tavrolin {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace tavrolin
