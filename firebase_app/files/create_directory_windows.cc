/*
 * Creates one folder and, when the name is already taken, reads the attributes of what is there to
 * tell a folder from anything else.
 */
#include <windows.h>

#include "firebase_app/files/app_data_dir_platform.h"

namespace firebase {
namespace detail {

CreateDirectoryResult CreateDirectoryAt(const std::wstring& path) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return CreateDirectoryResult::kDirectory;
  // This code comes for files and folders alike, so the attributes have to decide.
  if (GetLastError() != ERROR_ALREADY_EXISTS) return CreateDirectoryResult::kFailed;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return CreateDirectoryResult::kFailed;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? CreateDirectoryResult::kDirectory
                                                 : CreateDirectoryResult::kNotADirectory;
}

}  // namespace detail
}  // namespace firebase
