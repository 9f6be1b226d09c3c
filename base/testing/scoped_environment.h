// Test helper: sets or removes an environment variable of this process for as long as it lives,
// then puts back what the variable was. Names and values are UTF-8. On Windows both the C
// runtime's copy of the environment (getenv) and the process's own (GetEnvironmentVariableW,
// child processes, the expansion of known folders) change. Use from one thread while nothing
// else reads the environment.
#ifndef BASE_TESTING_SCOPED_ENVIRONMENT_H_
#define BASE_TESTING_SCOPED_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace tavrolin {

class ScopedEnvironment {
 public:
  // Sets `name` to `value`; nullopt removes it.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // False when the variable could not be set (a name the system refuses, say).
  bool ok() const { return ok_; }

 private:
  const std::string name_;
  const std::optional<std::string> saved_;
  const bool ok_;
};

}  // namespace tavrolin

#endif  // BASE_TESTING_SCOPED_ENVIRONMENT_H_
