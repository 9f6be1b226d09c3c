// The platform services behind AppDataDir, one file per platform each.

#ifndef FIREBASE_APP_FILES_APP_DATA_DIR_PLATFORM_H_
#define FIREBASE_APP_FILES_APP_DATA_DIR_PLATFORM_H_

#include <cstdint>
#include <string>

namespace firebase {
namespace detail {

// Looks up the per-user local application-data folder without touching it. On success stores it
// in *folder and returns 0 or more; on failure returns a negative result code (an HRESULT on
// Windows, a negated errno elsewhere).
int32_t LocalAppDataFolder(std::wstring* folder);

// Best effort: creates the folder that LocalAppDataFolder returned, and its missing parents, before
// anything is created below it. The Windows known folder always exists; the XDG data home may not
// yet on a fresh account, and the XDG rules ask writers to create it (mode 0700). A failure shows
// up as the error of the first folder created below it.
void PrepareLocalAppDataFolder(const std::wstring& folder);

enum class CreateDirectoryResult {
  kDirectory,      // created, or a folder was already there
  kNotADirectory,  // something else already exists at the path
  kFailed,         // any other failure, including an existing entry whose kind cannot be read
};

// Creates the folder `path` (mode 0700 on POSIX; default security on Windows).
CreateDirectoryResult CreateDirectoryAt(const std::wstring& path);

}  // namespace detail
}  // namespace firebase

#endif  // FIREBASE_APP_FILES_APP_DATA_DIR_PLATFORM_H_
