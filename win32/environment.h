#ifndef WIN32_ENVIRONMENT_H_
#define WIN32_ENVIRONMENT_H_

#include <optional>
#include <string>

// Reading the environment variables through which an executable overrides the headless
// settings (win32/headless_settings.h). Any thread; the environment is not changed meanwhile.

namespace win32 {

// The variable's text, or none when it is not set.
std::optional<std::string> EnvironmentText(const char* name);

// "1" is true and "0" false; none when the variable is not set or holds anything else.
std::optional<bool> EnvironmentFlag(const char* name);

}  // namespace win32

#endif  // WIN32_ENVIRONMENT_H_
