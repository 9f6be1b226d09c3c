#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "base/environment.h"
#include "firebase_app/files/app_data_dir_platform.h"
#include "firebase_app/files/text_conversion.h"

namespace firebase {
namespace detail {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }
bool IsAbsolute(const std::optional<std::string>& path) {
  return path && IsAbsolute(path->c_str());
}

// The home folder from $HOME, or from the password database when HOME is unset or not absolute.
// Empty if neither has one.
std::string HomeFolder() {
  std::optional<std::string> home = tavrolin::EnvironmentValue("HOME");
  if (IsAbsolute(home)) return *home;

  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  int result;
  while ((result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (result != 0 || found == nullptr || !IsAbsolute(found->pw_dir)) return std::string();
  return found->pw_dir;
}

}  // namespace

// The XDG local data folder: $XDG_DATA_HOME when absolute, else <home>/.local/share.
int32_t LocalAppDataFolder(std::wstring* folder) {
  const std::optional<std::string> data_home = tavrolin::EnvironmentValue("XDG_DATA_HOME");
  std::string path;
  if (IsAbsolute(data_home)) {
    path = *data_home;
  } else {
    path = HomeFolder();
    if (path.empty()) return -ENOENT;
    path += "/.local/share";
  }
  *folder = Utf8ToNative(path);
  return 0;
}

void PrepareLocalAppDataFolder(const std::wstring& folder) {
  const std::string path = NativeToUtf8(folder.c_str(), static_cast<int32_t>(folder.size()));
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);  // EEXIST and other failures: see the header
    if (slash == std::string::npos) break;
  }
}

}  // namespace detail
}  // namespace firebase
