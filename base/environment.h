// The process's environment, read in UTF-8 on every platform: the one way product code reads an
// environment variable. One file per platform.
#ifndef BASE_ENVIRONMENT_H_
#define BASE_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace tavrolin {

// The value of the variable `name` (UTF-8), which may be empty; nullopt when it is not set. On
// Windows the process's own environment (the one child processes inherit), whose UTF-16 is
// converted with each unpaired surrogate replaced by U+FFFD. Any thread, while nothing changes the
// environment.
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace tavrolin

#endif  // BASE_ENVIRONMENT_H_
