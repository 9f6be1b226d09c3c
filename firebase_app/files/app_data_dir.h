// The per-user folder of a named application below the local application-data folder.
//
// Failures return an empty result and, if `error` is not null, overwrite *error with one message;
// on success *error is untouched. Nothing here logs. Thread-safety: any thread may call.

#ifndef FIREBASE_APP_FILES_APP_DATA_DIR_H_
#define FIREBASE_APP_FILES_APP_DATA_DIR_H_

#include <string>
#include <vector>

namespace firebase {

// Returns, in UTF-8, the local application-data folder as the system reports it, then "/" and
// `app_name`. The folder is FOLDERID_LocalAppData on Windows; elsewhere $XDG_DATA_HOME when it is
// an absolute path, otherwise $HOME/.local/share (HOME from the password database when unset or
// not absolute).
//
// `app_name` (UTF-8) must be non-empty and free of backslashes; forward slashes mean nested
// folders. With `should_create`, each folder along app_name is created (mode 0700 on POSIX) if it
// is missing, and runs of slashes count as one; otherwise the disk is not touched and app_name is
// appended unchanged.
std::string AppDataDir(const char* app_name, bool should_create, std::string* error = nullptr);

// Creates the folder `path` unless a folder already exists there. Returns false, with the error
// "Could not create directory <path>" (and ": non-directory already exists" when something else
// is in the way), if there is no folder at `path` afterwards.
bool MakeDirectory(const std::wstring& path, std::string* error = nullptr);

// The non-empty parts of `text` between runs of `separator`: "a//b/" split at '/' is {"a", "b"}.
std::vector<std::string> SplitOnSeparator(const std::string& text, char separator);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_APP_DATA_DIR_H_
