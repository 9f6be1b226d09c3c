#include "engine/loaded_app_module.h"

#include <algorithm>

#include "engine/module_load_error.h"
#include "engine/output.h"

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

// UTF-8 for messages, from UTF-16 (Windows) or UTF-32 (elsewhere); invalid units become U+FFFD.
std::string ToUtf8(const std::wstring& wide) {
  std::string utf8;
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(wide[i]);
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      const uint32_t low = static_cast<uint32_t>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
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
