#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "firebase_app/files/file_io.h"

namespace firebase {

std::FILE* OpenFileUtf8(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* CreateFileBesideUtf8(const std::string& path, std::string* temporary_path) {
  const size_t separator = path.rfind('/');
  std::string name =
      (separator == std::string::npos ? std::string(".") : path.substr(0, separator)) +
      "/.tmp-XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  // mkstemp makes the file private to its owner; a replacement keeps the replaced file's mode
  // (where that fails, the replacement stays private).
  struct stat replaced;
  if (stat(path.c_str(), &replaced) == 0) fchmod(descriptor, replaced.st_mode & 07777);
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(name.c_str());
    return nullptr;
  }
  *temporary_path = std::move(name);
  return file;
}

bool SyncFileToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool ReplaceFileUtf8(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFileUtf8(const std::string& path) { std::remove(path.c_str()); }

}  // namespace firebase
