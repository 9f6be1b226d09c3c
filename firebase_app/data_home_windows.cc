/*
 * Redirects this process's user registry root to a private key, then writes the test folder there
 * as a shell-folder value. The redirection happens once, on the first call; later calls only
 * replace the value.
 */
#include <windows.h>

#include <string>

#include "firebase_app/data_home.h"
#include "firebase_app/text_conversion.h"

namespace firebase {
namespace {

// This process's private stand-in for HKEY_CURRENT_USER, created on first use; null on failure.
HKEY PrivateUserRoot() {
  // A static initializer runs once, so a failure is remembered too and later calls do not try
  // again.
  static const HKEY root = [] {
    // The process id in the key name keeps test processes that run at the same time apart.
    const std::wstring name =
        L"Software\\Tavrolin\\TestUserRoots\\" + std::to_wstring(GetCurrentProcessId());
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return HKEY{nullptr};
    }
    if (RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
      RegCloseKey(key);
      return HKEY{nullptr};
    }
    return key;
  }();
  return root;
}

std::string& CurrentDataHome() {
  static std::string folder;
  return folder;
}

}  // namespace

bool SetDataHomeForTesting(const std::string& folder) {
  const HKEY root = PrivateUserRoot();
  const std::wstring wide_folder = Utf8ToNative(folder);
  if (root == nullptr || wide_folder.empty()) return false;
  HKEY shell_folders = nullptr;
  if (RegCreateKeyExW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                      0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &shell_folders,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status =
      RegSetValueExW(shell_folders, L"Local AppData", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(wide_folder.c_str()),
                     static_cast<DWORD>((wide_folder.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(shell_folders);
  if (status != ERROR_SUCCESS) return false;
  // Recorded only after the registry write succeeded, so a failed call leaves the earlier folder
  // in place.
  CurrentDataHome() = folder;
  return true;
}

std::string DataHomeForTesting() { return CurrentDataHome(); }

}  // namespace firebase
