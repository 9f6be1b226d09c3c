// The registry, which headless holds one value: the app theme (see win32/headless_settings.h).

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/environment.h"
#include "base/mutex.h"
#include "base/utf8.h"
#include "win32/desktop_theme.h"
#include "win32/headless_settings.h"
#include "win32/text_case.h"

namespace win32 {
namespace {

// Answers RegGetValueW for a single value under HKEY_CURRENT_USER and reports other names as not
// found. ThemeSetting holds that value for the whole process behind a mutex: the setters replace
// it, and if nothing has been set, the first read fills it from the environment or, failing that,
// from the desktop's preference. RegGetValueW takes a copy, checks it against the caller's type
// flags and hands out its bytes with their size.
constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kThemeValue[] = L"AppsUseLightTheme";

// A registry value: its type (0 when there is none) and data.
struct Value {
  DWORD type = 0;
  DWORD number = 0;
  std::wstring text;

  static Value Number(DWORD number) { return Value{REG_DWORD, number, L""}; }
  static Value Text(std::wstring text) { return Value{REG_SZ, 0, std::move(text)}; }

  // Text includes its terminator, so dark takes 5 wide characters, 20 bytes with Linux's 4-byte
  // wchar_t. A value of type 0 must be turned away before this, as it would come out as empty
  // text.
  std::string Bytes() const {
    if (type == REG_DWORD)
      return std::string(reinterpret_cast<const char*>(&number), sizeof(number));
    return std::string(reinterpret_cast<const char*>(text.c_str()),
                       (text.size() + 1) * sizeof(wchar_t));
  }
};

// The value as the environment or the desktop gives it at start.
Value InitialThemeValue() {
  if (std::optional<std::string> text =
          tavrolin::EnvironmentValue("TAVROLIN_APPS_USE_LIGHT_THEME")) {
    // A variable that is set but empty means no value at all, and the desktop is not asked.
    if (text->empty()) return Value();
    char* end = nullptr;
    const unsigned long number = std::strtoul(text->c_str(), &end, 10);
    // Digits up to 4294967295 make a number; 4294967296 or dark is kept as text, which a caller
    // asking for a number sees as the wrong type.
    if (*end == 0 && number <= 0xFFFFFFFFul) return Value::Number(static_cast<DWORD>(number));
    return Value::Text(*tavrolin::Utf8ToWide(*text, tavrolin::Utf8Policy::kEscapeEachByte));
  }
  if (std::optional<bool> dark = DesktopPrefersDark()) return Value::Number(*dark ? 0 : 1);
  return Value();
}

class ThemeSetting {
 public:
  static ThemeSetting& Instance() {
    static ThemeSetting* const instance = new ThemeSetting();
    return *instance;
  }

  void Set(Value value) {
    tavrolin::MutexLock lock(mutex_);
    value_ = std::move(value);
  }

  Value Get() {
    tavrolin::MutexLock lock(mutex_);
    // Done on the first read, not at construction, so after an earlier Set neither the environment
    // nor the desktop is consulted.
    if (!value_) value_ = InitialThemeValue();
    return *value_;
  }

 private:
  ThemeSetting() = default;

  tavrolin::Mutex mutex_;
  std::optional<Value> value_ TAVROLIN_GUARDED_BY(mutex_);  // None until first used.
};

bool TypeAllowed(DWORD type, DWORD flags) {
  return (type == REG_DWORD && (flags & RRF_RT_REG_DWORD) != 0) ||
         (type == REG_SZ && (flags & RRF_RT_REG_SZ) != 0);
}

}  // namespace

void SetAppsUseLightTheme(DWORD value) { ThemeSetting::Instance().Set(Value::Number(value)); }

void SetAppsUseLightThemeText(const wchar_t* text) {
  ThemeSetting::Instance().Set(Value::Text(text == nullptr ? L"" : text));
}

void RemoveAppsUseLightTheme() { ThemeSetting::Instance().Set(Value()); }

}  // namespace win32

extern "C" {

LSTATUS WINAPI RegGetValueW(HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags,
                            LPDWORD pdwType, PVOID pvData, LPDWORD pcbData) {
  if (pvData != nullptr && pcbData == nullptr) return ERROR_INVALID_PARAMETER;
  const bool theme_value = hkey == HKEY_CURRENT_USER && lpSubKey != nullptr && lpValue != nullptr &&
                           win32::SameTextIgnoringCase(lpSubKey, win32::kThemeKey) &&
                           win32::SameTextIgnoringCase(lpValue, win32::kThemeValue);
  if (!theme_value) return ERROR_FILE_NOT_FOUND;
  const win32::Value value = win32::ThemeSetting::Instance().Get();
  if (value.type == 0) return ERROR_FILE_NOT_FOUND;
  if (!win32::TypeAllowed(value.type, dwFlags)) return ERROR_UNSUPPORTED_TYPE;
  const std::string bytes = value.Bytes();
  if (pdwType != nullptr) *pdwType = value.type;
  // Too small a buffer is left untouched and the size needed is reported. With a null pvData this
  // check and the copy are skipped, so the call serves as a size query.
  if (pvData != nullptr && *pcbData < bytes.size()) {
    *pcbData = static_cast<DWORD>(bytes.size());
    return ERROR_MORE_DATA;
  }
  if (pvData != nullptr) std::memcpy(pvData, bytes.data(), bytes.size());
  if (pcbData != nullptr) *pcbData = static_cast<DWORD>(bytes.size());
  return ERROR_SUCCESS;
}

}  // extern "C"
