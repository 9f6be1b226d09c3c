#ifndef WIN32_ENVIRONMENT_H_
#define WIN32_ENVIRONMENT_H_

#include <optional>

// Reading the flags among the environment variables through which an executable overrides the
// headless settings (win32/headless_settings.h); the others are read with
// tavrolin::EnvironmentValue. Any thread; the environment is not changed meanwhile.

namespace win32 {

// "1" is true and "0" false; none when the variable is not set or holds anything else.
std::optional<bool> EnvironmentFlag(const char* name);

}  // namespace win32

#endif  // WIN32_ENVIRONMENT_H_
