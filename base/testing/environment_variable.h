// Setting the process's environment, as ScopedEnvironment does, one file per platform; it is read
// with EnvironmentValue (base/environment.h).
#ifndef BASE_TESTING_ENVIRONMENT_VARIABLE_H_
#define BASE_TESTING_ENVIRONMENT_VARIABLE_H_

#include <optional>
#include <string>

namespace tavrolin {

// Sets `name` to `value`, or removes it for nullopt. False on failure.
bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

}  // namespace tavrolin

#endif  // BASE_TESTING_ENVIRONMENT_VARIABLE_H_
