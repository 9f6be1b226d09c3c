// The few file operations the app core needs, over UTF-8 paths, one implementation per platform.
//
// Paths are UTF-8 on every platform; the Windows implementation converts them to UTF-16 for the
// wide file interfaces. A file open for reading never stands in the way of ReplaceFileUtf8 (on
// Windows it shares read, write and delete access). Any thread may call; nothing here logs,
// callers report failures in their own words.
#ifndef FIREBASE_APP_FILES_FILE_IO_H_
#define FIREBASE_APP_FILES_FILE_IO_H_

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace firebase {

// The longest name of one file (one path component) that any supported file system accepts, in
// the units of FileNameLength.
constexpr size_t kMaxFileNameLength = 255;

// The length of the UTF-8 file name `name` in the units the platform's name limit counts: bytes
// on POSIX, UTF-16 code units on Windows. Counted byte by byte (a lead byte of four counts two
// units, a continuation byte none), so the length of a name with some ASCII bytes left out is
// this length less their number.
size_t FileNameLength(std::string_view name);

// How OpenFileUtf8 opens a file; every access is in byte mode and never truncates.
enum class FileAccess {
  kRead,          // reading ("rb")
  kReadCreating,  // reading; a missing file is created empty first
  kUpdate,        // reading and writing from the start ("r+b")
};

// Why OpenFileUtf8 returned no file.
enum class FileOpenFailure {
  kNone,            // it opened
  kNotFound,        // nothing at the path
  kNotRegularFile,  // a folder, FIFO, device, socket or pipe is there
  kOther,           // anything else (permissions, a path that is not UTF-8, ...)
};

// Opens the regular file at the UTF-8 `path` as `access` says, without ever blocking: whatever
// sits at the path (a FIFO without a writer, say) is opened without waiting (non-blocking on
// POSIX, and the opened handle's type is checked on Windows) and refused unless it is a regular
// file. Returns the open stream, in blocking mode, owned by the caller (close it with
// `std::fclose`), or null with `*failure` (when not null) saying why.
std::FILE* OpenFileUtf8(const std::string& path, FileAccess access,
                        FileOpenFailure* failure = nullptr);

// Cuts the open `file` to `size` bytes, after flushing it. False on failure.
bool TruncateFile(std::FILE* file, long size);

// Whether the file at `path` exists and may not be written by this process: its owner took away
// its write permission, or the system refuses this process write access to it (a file of another
// user, say). POSIX: no owner write bit, or `faccessat` with the effective ids (and capabilities)
// says no; Windows: opening it for writing is refused (the read-only attribute, an access
// control list). A rename would replace such a file all the same where its folder is writable.
bool IsReadOnlyFileUtf8(const std::string& path);

// `path` with its symbolic links resolved, so that a write can replace the link's target instead
// of the link: POSIX resolves every link in it (realpath); Windows resolves a `path` that is a
// symbolic link or another name-surrogate reparse point to the final path of the file it opens.
// `path` itself where it names nothing yet (a link to nothing, say) or cannot be resolved.
// Hard links are not links here: each is the file itself.
std::string ResolveLinksUtf8(const std::string& path);

// Creates a new file, with a name that no other file has, in the folder of the file at `path`,
// and opens it for writing as `std::fopen` with "wb" would. The name carries `owner_name`, the
// name of the file it is made for (TemporaryFileNamePrefix in file_names.h), so that it is
// never taken for another program's file; it is no longer than kMaxFileNameLength whatever
// `owner_name`'s length. On POSIX the new file gets the permissions of the file at `path`, if
// that exists. Returns the open stream, owned by the caller (close it with `std::fclose`), and
// sets `*temporary_path`; or returns null, with nothing created, on failure.
std::FILE* CreateFileBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::string* temporary_path);

// Flushes `file` and asks the system to put its content on stable storage. False on failure.
bool SyncFileToDisk(std::FILE* file);

// Renames `from` over `to` in one step: a reader of `to` sees either its old or its new content,
// whenever the process ends. Both paths must be in the same folder. False on failure, in which
// case `to` is unchanged.
bool ReplaceFileUtf8(const std::string& from, const std::string& to);

// Deletes the file at `path` if it exists. Failures are ignored.
void RemoveFileUtf8(const std::string& path);

// Deletes the files that CreateFileBesideUtf8 made for `owner_name` in the folder of the file at
// `path` whose last change is more than `age` ago: the leftovers of writers that ended between
// creating one and renaming it. No other file is ever touched. Failures are ignored.
void RemoveStaleFilesBesideUtf8(const std::string& path, std::string_view owner_name,
                                std::chrono::seconds age);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_FILE_IO_H_
