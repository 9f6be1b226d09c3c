/*
 * Builds the path of an application's own data folder and, on request, creates it one level at a
 * time. AppDataDir checks the name, asks the platform layer for the base folder, then either
 * appends the name as given or passes its parts to MakeDirectory. Paths are wide strings inside
 * and become UTF-8 on return and in messages.
 */
#include "firebase_app/files/app_data_dir.h"

#include <cstring>
#include <utility>

#include "firebase_app/files/app_data_dir_platform.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace {

void SetError(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

std::string ToUtf8(const std::wstring& native, std::string* error) {
  return NativeToUtf8(native.c_str(), static_cast<int32_t>(native.size()), error);
}

}  // namespace

std::string AppDataDir(const char* app_name, bool should_create, std::string* error) {
  if (app_name == nullptr || app_name[0] == '\0') {
    SetError(error, "AppDataDir failed: no app_name provided");
    return std::string();
  }
  if (std::strchr(app_name, '\\') != nullptr) {
    SetError(error, "AppDataDir failed: app_name should not contain backward slashes");
    return std::string();
  }

  std::wstring folder;
  const int32_t result = detail::LocalAppDataFolder(&folder);
  if (result < 0) {
    SetError(error, "Failed to find the local application data directory (error code: " +
                        std::to_string(result) + ")");
    return std::string();
  }
  if (folder.empty()) return std::string();

  if (!should_create) {
    const std::wstring name = Utf8ToNative(app_name, error);
    if (name.empty()) return std::string();
    return ToUtf8(folder + L'/' + name, error);
  }

  detail::PrepareLocalAppDataFolder(folder);
  std::wstring path = folder;
  for (const std::string& part : SplitOnSeparator(app_name, '/')) {
    path += L'/';
    path += Utf8ToNative(part);
    // Each call makes one level, so a parent has to exist before its child. The first failure ends
    // the walk, and folders made before it stay.
    if (!MakeDirectory(path, error)) return std::string();
  }
  return ToUtf8(path, error);
}

bool MakeDirectory(const std::wstring& path, std::string* error) {
  const char* kPrefix = "Could not create directory ";
  switch (detail::CreateDirectoryAt(path)) {
    case detail::CreateDirectoryResult::kDirectory:
      return true;
    case detail::CreateDirectoryResult::kNotADirectory:
      SetError(error, kPrefix + ToUtf8(path, nullptr) + ": non-directory already exists");
      return false;
    case detail::CreateDirectoryResult::kFailed:
      break;
  }
  // Reached from kFailed alone. The null keeps the path's conversion from writing to *error, which
  // this message fills.
  SetError(error, kPrefix + ToUtf8(path, nullptr));
  return false;
}

std::vector<std::string> SplitOnSeparator(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    // With "a//b/" the parts start at 0, 2 and 3: "a" is kept, the empty one at 2 is skipped, "b"
    // is kept, and start 5 ends the loop. Replacing npos here keeps end + 1 from wrapping to 0.
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace firebase
