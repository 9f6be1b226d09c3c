#include "engine/loaded_app_module.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/console_and_log_lines.h"
#include "engine/module_load_error.h"

namespace engine {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsAbsolute(const std::wstring& path) {
  return (!path.empty() && IsSeparator(path[0])) || (path.size() > 1 && path[1] == L':');
}

// The folder of the executable with its trailing separator; empty when unknown.
std::wstring ExecutableFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(length);
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Absolute. Elsewhere than on Windows a '\\' is read as the separator and written as '/', so
// that messages name the file as the system does; Windows takes either separator, and a path
// given with '/' stays as given (Wine reads one that starts with '/' as a path of its host).
std::wstring Resolve(const std::wstring& path) {
  std::wstring resolved = IsAbsolute(path) ? path : ExecutableFolder() + path;
#ifndef _WIN32
  std::replace(resolved.begin(), resolved.end(), L'\\', L'/');
#endif
  return resolved;
}

// UTF-8 for messages; units that are no scalar value become U+FFFD.
std::string ToUtf8(const std::wstring& wide) {
  return *tavrolin::WideToUtf8(wide, tavrolin::WidePolicy::kReplace);
}

}  // namespace

std::unique_ptr<LoadedAppModule> LoadedAppModule::Load(const std::wstring& path,
                                                       const std::string& entry_name) {
  const std::wstring resolved = Resolve(path);
  HMODULE module = path.empty() ? nullptr : LoadLibraryW(resolved.c_str());
  if (module == nullptr) {
    const std::string reason = path.empty() ? "no path given" : LastModuleLoadError();
    WriteOutputLine(OutputStream::kStandardError, "Failed to load the application module \"" +
                                                      ToUtf8(resolved) + "\": " + reason + ".");
    return nullptr;
  }
  const std::string name = entry_name.empty() ? TAVROLIN_APP_DEFAULT_ENTRY : entry_name;
  auto entry = reinterpret_cast<TavrolinAppEntryFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, name.c_str())));
  if (entry == nullptr) {
    WriteOutputLine(OutputStream::kStandardError, "The application module \"" + ToUtf8(resolved) +
                                                      "\" has no entry function \"" + name + "\".");
    FreeLibrary(module);
    return nullptr;
  }
  // Pinned: the module's code stays mapped until the process ends, as a process keeps its own, so
  // objects the module made for the life of the process (codec singletons, say) are never
  // stranded in unmapped memory after the engine shut down.
  HMODULE pinned = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, resolved.c_str(), &pinned)) {
    FreeLibrary(pinned);
  }
  return std::unique_ptr<LoadedAppModule>(new LoadedAppModule(module, entry));
}

LoadedAppModule::~LoadedAppModule() { FreeLibrary(module_); }

}  // namespace engine
