/*
 * Reads an on/off environment variable by exact text; an unset one equals neither literal and
 * gives none.
 */
#include "win32/environment.h"

#include <string>

#include "base/environment.h"

namespace win32 {

std::optional<bool> EnvironmentFlag(const char* name) {
  const std::optional<std::string> text = tavrolin::EnvironmentValue(name);
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

}  // namespace win32
