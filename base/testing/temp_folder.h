// Test helper: a fresh folder under the system's temporary folder (or under `parent`), removed
// with its content when the object goes. Not thread-safe; one owner.
#ifndef BASE_TESTING_TEMP_FOLDER_H_
#define BASE_TESTING_TEMP_FOLDER_H_

#include <string>

namespace tavrolin {

class TempFolder {
 public:
  explicit TempFolder(const std::string& parent = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, without a trailing slash.
  const std::string& path() const { return path_; }
  // `path()` + "/" + `name`.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes `content` to the file at `path`, replacing it. Returns false on failure.
bool WriteTextFile(const std::string& path, const std::string& content);

// The whole content of the file at `path`, or "" when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace tavrolin

#endif  // BASE_TESTING_TEMP_FOLDER_H_
