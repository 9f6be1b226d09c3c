#include <windows.h>
// Windows headers first: the shell headers rely on them.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "firebase_app/files/app_data_dir_platform.h"

namespace firebase {
namespace detail {

// The known folder FOLDERID_LocalAppData of the current user, no flags.
int32_t LocalAppDataFolder(std::wstring* folder) {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
  if (SUCCEEDED(result)) folder->assign(path);
  CoTaskMemFree(path);  // also on failure; null is allowed
  return result;
}

void PrepareLocalAppDataFolder(const std::wstring&) {}

}  // namespace detail
}  // namespace firebase
