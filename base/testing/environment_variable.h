// The process's environment as ScopedEnvironment reads and writes it, one file per platform.
#ifndef BASE_TESTING_ENVIRONMENT_VARIABLE_H_
#define BASE_TESTING_ENVIRONMENT_VARIABLE_H_

#include <optional>
#include <string>

namespace tavrolin {

// The value of `name`; nullopt when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);

// Sets `name` to `value`, or removes it for nullopt. False on failure.
bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

}  // namespace tavrolin

#endif  // BASE_TESTING_ENVIRONMENT_VARIABLE_H_
