/*
 * Redirects the user's "Local AppData" registry value to a test folder, under Wine only, and puts
 * the original back afterwards. Redirecting and restoring share WriteValue, which captures the
 * original before its first write. The folder reported to tests comes from a separate static
 * string, not from the registry.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "firebase_app/files/text_conversion.h"
#include "firebase_app/testing/data_home.h"
#include "firebase_app/testing/running_under_wine.h"

namespace firebase {
namespace {

constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kLocalAppData[] = L"Local AppData";

// The user's own "Local AppData" value, as it was before the first redirection.
struct SavedValue {
  bool saved = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

SavedValue& Saved() {
  static SavedValue value;
  return value;
}

std::string& CurrentDataHome() {
  static std::string folder;
  return folder;
}

bool WriteValue(DWORD type, const BYTE* data, DWORD size) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  SavedValue& saved = Saved();
  // The first query yields only the size, the second fills the buffer. A failed capture leaves
  // `saved` false, which blocks the write below, so a value that could not be restored is not
  // overwritten.
  if (!saved.saved) {
    DWORD saved_size = 0;
    if (RegQueryValueExW(key, kLocalAppData, nullptr, &saved.type, nullptr, &saved_size) ==
        ERROR_SUCCESS) {
      saved.data.resize(saved_size);
      saved.saved = RegQueryValueExW(key, kLocalAppData, nullptr, &saved.type, saved.data.data(),
                                     &saved_size) == ERROR_SUCCESS;
    }
  }
  const bool written =
      saved.saved && RegSetValueExW(key, kLocalAppData, 0, type, data, size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

}  // namespace

bool SetDataHomeForTesting(const std::string& folder) {
  if (!RunningUnderWine()) return false;
  const std::wstring wide_folder = Utf8ToNative(folder);
  if (wide_folder.empty()) return false;
  // REG_SZ data is sized in bytes and includes the terminator: a 4-character path takes (4 + 1) *
  // 2 = 10 bytes.
  if (!WriteValue(REG_SZ, reinterpret_cast<const BYTE*>(wide_folder.c_str()),
                  static_cast<DWORD>((wide_folder.size() + 1) * sizeof(wchar_t)))) {
    return false;
  }
  CurrentDataHome() = folder;
  return true;
}

void RestoreDataHomeForTesting() {
  const SavedValue& saved = Saved();
  // Without a captured original nothing was written, so there is nothing to undo.
  if (saved.saved) {
    WriteValue(saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
  }
  CurrentDataHome().clear();
}

std::string DataHomeForTesting() { return CurrentDataHome(); }

}  // namespace firebase
