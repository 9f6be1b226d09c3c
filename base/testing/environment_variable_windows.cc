#include <stdlib.h>
#include <windows.h>

#include "base/testing/environment_variable.h"
#include "base/utf8.h"

namespace tavrolin {
namespace {

std::wstring Wide(const std::string& utf8) { return *Utf8ToWide(utf8, Utf8Policy::kReplace); }

}  // namespace

// _wputenv_s changes both the C runtime's copy and the process's own environment, which
// EnvironmentValue reads; an empty value removes the variable from both. The process's
// environment can hold an empty value, so a set value is written there once more.
bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_name = Wide(name);
  const std::wstring wide_value = value ? Wide(*value) : std::wstring();
  if (_wputenv_s(wide_name.c_str(), wide_value.c_str()) != 0) return false;
  return !value || SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
}

}  // namespace tavrolin
