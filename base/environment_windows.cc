#include <windows.h>

#include <vector>

#include "base/environment.h"
#include "base/utf8.h"

namespace tavrolin {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const std::wstring wide_name = *Utf8ToWide(name, Utf8Policy::kReplace);
  std::vector<wchar_t> value(MAX_PATH);
  for (;;) {
    // An empty value also returns 0, without setting the last error.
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
    value.resize(needed);  // `needed` counts the terminating NUL then
  }
}

}  // namespace tavrolin
