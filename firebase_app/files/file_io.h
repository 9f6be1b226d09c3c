// The few file operations the app core needs, over UTF-8 paths, one implementation per platform.
//
// Paths are UTF-8 on every platform; the Windows implementation converts them to UTF-16 for the
// wide file interfaces. A file open for reading never stands in the way of ReplaceFileUtf8 (on
// Windows it shares read, write and delete access). Any thread may call; nothing here logs,
// callers report failures in their own words.
#ifndef FIREBASE_APP_FILES_FILE_IO_H_
#define FIREBASE_APP_FILES_FILE_IO_H_

#include <cstdio>
#include <string>

namespace firebase {

// `std::fopen` for a UTF-8 path with a byte-mode `mode` ("rb", "wb", "ab"). Returns the open
// stream, owned by the caller (close it with `std::fclose`), or null on failure, with `errno`
// set as `std::fopen` sets it (ENOENT for a missing file) on every platform.
std::FILE* OpenFileUtf8(const std::string& path, const char* mode);

// Creates a new file, with a short name that no other file has, in the folder of the file at
// `path`, and opens it for writing as `std::fopen` with "wb" would. The name holds a full stop.
// On POSIX the new file gets the permissions of the file at `path`, if that exists. Returns the
// open stream, owned by the caller (close it with `std::fclose`), and sets `*temporary_path`; or
// returns null, with nothing created, on failure.
std::FILE* CreateFileBesideUtf8(const std::string& path, std::string* temporary_path);

// Flushes `file` and asks the system to put its content on stable storage. False on failure.
bool SyncFileToDisk(std::FILE* file);

// Renames `from` over `to` in one step: a reader of `to` sees either its old or its new content,
// whenever the process ends. Both paths must be in the same folder. False on failure, in which
// case `to` is unchanged.
bool ReplaceFileUtf8(const std::string& from, const std::string& to);

// Deletes the file at `path` if it exists. Failures are ignored.
void RemoveFileUtf8(const std::string& path);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_FILE_IO_H_
