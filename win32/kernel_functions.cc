// The process id, threads, the last error, and modules (shared libraries over dlopen).

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "win32/headless_backend.h"

namespace {

thread_local DWORD last_error = ERROR_SUCCESS;

// A module path as Linux reads it: '\' separates folders, as on Windows, and a name ending in
// ".dll" (any case) names the library that the build makes under the same name ending in ".so".
std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  constexpr std::string_view kWindowsSuffix = ".dll";
  if (path.size() >= kWindowsSuffix.size() &&
      strcasecmp(path.c_str() + path.size() - kWindowsSuffix.size(), kWindowsSuffix.data()) == 0) {
    path.replace(path.size() - kWindowsSuffix.size(), kWindowsSuffix.size(), ".so");
  }
  return path;
}

// This library stands in for the Windows system libraries whose functions programs look up by
// name; the only one such lookups go to is "User32.dll".
bool IsStandInLibrary(const std::string& name) {
  return strcasecmp(name.c_str(), "user32.dll") == 0 || strcasecmp(name.c_str(), "user32") == 0;
}

std::string StandInLibraryPath() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&LoadLibraryA), &info);
  return info.dli_fname != nullptr ? info.dli_fname : "";
}

HMODULE LoadModule(const std::string& utf8_path) {
  const std::string path = IsStandInLibrary(utf8_path) ? StandInLibraryPath() : utf8_path;
  void* handle = dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return static_cast<HMODULE>(handle);
}

}  // namespace

extern "C" {

DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

DWORD WINAPI GetCurrentThreadId(void) {
  return win32::HeadlessBackend::Instance().CurrentThreadId();
}

DWORD WINAPI GetLastError(void) { return last_error; }

void WINAPI SetLastError(DWORD dwErrCode) { last_error = dwErrCode; }

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(0, lpModuleName, &module)) return nullptr;
  // The reference taken is given back at once, so the handle is not counted, as on Windows.
  dlclose(module);
  return module;
}

BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if (phModule == nullptr || (dwFlags & ~static_cast<DWORD>(GET_MODULE_HANDLE_EX_FLAG_PIN)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = nullptr;
  const std::optional<std::string> name =
      lpModuleName == nullptr ? std::string()
                              : tavrolin::WideToUtf8(lpModuleName, tavrolin::WidePolicy::kReject);
  if (!name) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // RTLD_NOLOAD finds a loaded module only; RTLD_NODELETE with it keeps that module mapped until
  // the process ends, which is what pinning does.
  const int pin = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0 ? RTLD_NODELETE : 0;
  void* handle = dlopen(lpModuleName == nullptr ? nullptr : NativePath(*name).c_str(),
                        RTLD_NOW | RTLD_NOLOAD | pin);
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *phModule = static_cast<HMODULE>(handle);
  return TRUE;
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  // Only the executable's own path is known.
  if (hModule != nullptr || lpFilename == nullptr || nSize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  const std::optional<std::wstring> wide =
      length <= 0 ? std::nullopt
                  : tavrolin::Utf8ToWide(std::string_view(buffer, static_cast<size_t>(length)),
                                         tavrolin::Utf8Policy::kReject);
  if (!wide) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  // As on Windows: a path that does not fit is cut to nSize - 1 characters and nSize returned.
  const DWORD copied = std::min<DWORD>(static_cast<DWORD>(wide->size()), nSize - 1);
  std::copy_n(wide->begin(), copied, lpFilename);
  lpFilename[copied] = 0;
  if (copied < wide->size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  return copied;
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  if (lpLibFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadModule(lpLibFileName);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  const std::optional<std::string> path =
      lpLibFileName == nullptr ? std::nullopt
                               : tavrolin::WideToUtf8(lpLibFileName, tavrolin::WidePolicy::kReject);
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadModule(*path);
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (hModule == nullptr || lpProcName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* symbol = dlsym(hModule, lpProcName);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  if (hLibModule == nullptr || dlclose(hLibModule) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
