#include <windows.h>

#include <optional>
#include <string>

#include "base/testing/data_home.h"
#include "base/testing/running_under_wine.h"
#include "base/testing/scoped_environment.h"

namespace tavrolin {
namespace {

constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kLocalAppData[] = L"Local AppData";
constexpr char kEnvironmentName[] = "LOCALAPPDATA";
// Wine expands the shell folder with the asking process's environment each time it is asked.
constexpr wchar_t kPerProcessFolder[] = L"%LOCALAPPDATA%";

// kEnvironmentName set by SetDataHomeForTesting; none after RestoreDataHomeForTesting.
std::optional<ScopedEnvironment>& Override() {
  static std::optional<ScopedEnvironment> override;
  return override;
}

std::string& CurrentDataHome() {
  static std::string folder;
  return folder;
}

// Makes the prefix's local application-data folder the per-process kPerProcessFolder. The value
// is the same for every process, so parallel tests may write it at once; it is never put back,
// since a process whose LOCALAPPDATA is the user's (Wine sets it so in every new session) gets
// the user's folder from it, as before.
bool UsePerProcessFolder() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  wchar_t current[MAX_PATH] = L"";
  DWORD size = sizeof(current);
  DWORD type = REG_NONE;
  bool ready = RegQueryValueExW(key, kLocalAppData, nullptr, &type,
                                reinterpret_cast<BYTE*>(current), &size) == ERROR_SUCCESS &&
               type == REG_EXPAND_SZ && std::wstring(current) == kPerProcessFolder;
  if (!ready) {
    ready = RegSetValueExW(key, kLocalAppData, 0, REG_EXPAND_SZ,
                           reinterpret_cast<const BYTE*>(kPerProcessFolder),
                           sizeof(kPerProcessFolder)) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return ready;
}

}  // namespace

bool SetDataHomeForTesting(const std::string& folder) {
  if (!RunningUnderWine() || folder.empty() || !UsePerProcessFolder()) return false;
  // Each override first puts back the user's value, so that it is that value the next restore
  // gives back.
  Override().reset();
  if (!Override().emplace(kEnvironmentName, folder).ok()) return false;
  CurrentDataHome() = folder;
  return true;
}

void RestoreDataHomeForTesting() {
  Override().reset();
  CurrentDataHome().clear();
}

std::string DataHomeForTesting() { return CurrentDataHome(); }

bool AddDataHomeForTesting(const std::string& folder,
                           std::map<std::string, std::string>* environment) {
  if (!RunningUnderWine() || !UsePerProcessFolder()) return false;
  (*environment)[kEnvironmentName] = folder;
  return true;
}

}  // namespace tavrolin
