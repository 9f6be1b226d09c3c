/*
 * Saves a variable's value, changes it, and writes the saved value back on destruction.
 */
#include "base/testing/scoped_environment.h"

#include <utility>

#include "base/environment.h"
#include "base/testing/environment_variable.h"

namespace tavrolin {

// Members initialize in declaration order, so saved_ is read before the variable changes.
ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)),
      saved_(EnvironmentValue(name_)),
      ok_(SetEnvironmentValue(name_, value)) {}

// An empty saved_ removes the variable again.
ScopedEnvironment::~ScopedEnvironment() { SetEnvironmentValue(name_, saved_); }

}  // namespace tavrolin
