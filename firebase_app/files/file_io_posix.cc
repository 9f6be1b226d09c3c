#include <unistd.h>

#include <cstdio>

#include "firebase_app/files/file_io.h"

namespace firebase {

std::FILE* OpenFileUtf8(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool SyncFileToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool ReplaceFileUtf8(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFileUtf8(const std::string& path) { std::remove(path.c_str()); }

}  // namespace firebase
