/*
 * Finds the library file from a code address, then collects one exported name per line that nm
 * prints.
 */
#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "plugins/testing/library_exports.h"

namespace plugins_testing {

LibraryExports ExportsOfLibraryHolding(const void* function) {
  LibraryExports exports;
  Dl_info info{};
  if (dladdr(function, &info) == 0 || info.dli_fname == nullptr) return exports;
  const std::string path = info.dli_fname;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
  exports.file_name = path.substr(path.rfind('/') + 1);
  const std::string command = "nm -D --defined-only --format=posix '" + path + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) return exports;
  char line[4096];
  while (std::fgets(line, sizeof(line), pipe.get()) != nullptr) {
    const std::string text(line);
    // The posix format puts the name first, before a space.
    exports.names.push_back(text.substr(0, text.find(' ')));
  }
  return exports;
}

}  // namespace plugins_testing
