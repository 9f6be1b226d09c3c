#include "app/run_files.h"

#include <filesystem>
#include <system_error>

namespace sample_app {
namespace {

namespace fs = std::filesystem;

// The app core's default file names, in the order it tries them.
const char* const kConfigFileNames[] = {"google-services-desktop.json", "google-services.json"};

// Paths in UTF-8 on every platform (u8string gives UTF-8 bytes in C++17).
std::string Utf8(const fs::path& path) { return path.u8string(); }

}  // namespace

RunFiles FindRunFiles(const AppArguments& arguments) {
  RunFiles files;
  std::error_code error;
  fs::path folder =
      arguments.config_dir.empty() ? fs::current_path(error) : fs::u8path(arguments.config_dir);
  const fs::path absolute = fs::absolute(folder, error);
  if (!error) folder = absolute;
  files.config_folder = Utf8(folder);
  if (!arguments.required_options_given) {
    for (const char* name : kConfigFileNames) {
      const fs::path candidate = folder / name;
      if (fs::is_regular_file(candidate, error)) {
        files.config_file = Utf8(candidate);
        break;
      }
    }
  }
  files.heartbeat_folder = arguments.heartbeat_folder;
  files.log_file = arguments.log_file;
  return files;
}

}  // namespace sample_app
