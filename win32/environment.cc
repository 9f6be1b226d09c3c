/*
 * Wraps getenv so that unset variables show as none.
 */
#include "win32/environment.h"

#include <cstdlib>

namespace win32 {

std::optional<std::string> EnvironmentText(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

std::optional<bool> EnvironmentFlag(const char* name) {
  const std::optional<std::string> text = EnvironmentText(name);
  // An empty optional equals neither text, so an unset variable falls through to none.
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

}  // namespace win32
