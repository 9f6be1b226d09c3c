/*
 * Creates randomly named temporary folders, removes them with their owner, and reads and writes
 * whole files in binary mode, so line ends stay as given.
 */
#include "base/testing/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace tavrolin {

// path_ stays empty when no folder could be made.
TempFolder::TempFolder(const std::string& parent) {
  const std::filesystem::path base =
      parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(parent);
  std::random_device seed;
  std::mt19937_64 random(seed());
  // A fresh name: create_directory is false when the folder already exists.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate = base / ("tavrolin-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    // A name already taken gives false without an error, so the loop tries another; a real error,
    // such as a missing parent, ends it.
    if (error) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool WriteTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that did not open yields no characters, hence "".
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavrolin
