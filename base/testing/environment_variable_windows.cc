#include <stdlib.h>
#include <windows.h>

#include <vector>

#include "base/testing/environment_variable.h"
#include "base/utf8.h"

namespace tavrolin {
namespace {

std::wstring Wide(const std::string& utf8) { return *Utf8ToWide(utf8, Utf8Policy::kReplace); }

}  // namespace

// The process's own environment, which the C runtime's copy follows as this file changes both.
std::optional<std::string> EnvironmentValue(const std::string& name) {
  const std::wstring wide_name = Wide(name);
  std::vector<wchar_t> value(MAX_PATH);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD needed =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (needed == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (needed < value.size()) {
      return WideToUtf8(std::wstring_view(value.data(), needed), WidePolicy::kReplace);
    }
    value.resize(needed);
  }
}

// _wputenv_s changes both copies; an empty value removes the variable from both. The process's
// environment can hold an empty value, so a set value is written there once more.
bool SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_name = Wide(name);
  const std::wstring wide_value = value ? Wide(*value) : std::wstring();
  if (_wputenv_s(wide_name.c_str(), wide_value.c_str()) != 0) return false;
  return !value || SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
}

}  // namespace tavrolin
