#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "firebase_app/files/app_data_dir_platform.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace detail {

// Folders are private to the user, as the XDG base-directory rules ask.
CreateDirectoryResult CreateDirectoryAt(const std::wstring& path) {
  const std::string utf8 = NativeToUtf8(path.c_str(), static_cast<int32_t>(path.size()));
  if (mkdir(utf8.c_str(), 0700) == 0) return CreateDirectoryResult::kDirectory;
  if (errno != EEXIST) return CreateDirectoryResult::kFailed;
  struct stat status;
  if (stat(utf8.c_str(), &status) != 0) return CreateDirectoryResult::kFailed;
  return S_ISDIR(status.st_mode) ? CreateDirectoryResult::kDirectory
                                 : CreateDirectoryResult::kNotADirectory;
}

}  // namespace detail
}  // namespace firebase
