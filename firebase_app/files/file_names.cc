/*
 * Builds file names within kMaxFileNameLength by cutting only the owner's name through FitFileName
 * and keeping the added marks whole, and tells whether a name matches a prefix so built.
 */
#include "firebase_app/files/file_names.h"

#include <cctype>

#include "firebase_app/files/file_io.h"

namespace firebase {

std::string_view FitFileName(std::string_view name, size_t max_length) {
  size_t fitting = 0;  // bytes of the longest start found so far
  size_t length = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // FileNameLength counts byte by byte, so the length of a start is the sum over its bytes.
    length += FileNameLength(name.substr(i, 1));
    if (length > max_length) break;
    const bool ends_character =
        i + 1 == name.size() || (static_cast<unsigned char>(name[i + 1]) & 0xC0) != 0x80;
    // Stays at the last whole character while `length` runs ahead, so a break inside a character
    // drops all its bytes.
    if (ends_character) fitting = i + 1;
  }
  return name.substr(0, fitting);
}

std::string FileNameWithSuffix(std::string_view name, std::string_view suffix) {
  std::string fitted(FitFileName(name, kMaxFileNameLength - suffix.size()));
  return fitted.append(suffix);
}

std::string TemporaryFileNamePrefix(std::string_view owner_name) {
  constexpr std::string_view kHidden = ".";
  constexpr std::string_view kTemporaryMark = ".tmp-";
  // Reserves 1 + 5 + 6 = 12 for the two marks and the unique characters that follow the prefix.
  const size_t room =
      kMaxFileNameLength - kHidden.size() - kTemporaryMark.size() - kTemporaryFileNameUniquePart;
  std::string prefix(kHidden);
  prefix.append(FitFileName(owner_name, room));
  return prefix.append(kTemporaryMark);
}

bool IsTemporaryFileName(std::string_view name, std::string_view prefix) {
  // Equal size leaves exactly the unique part for the loop to check.
  if (name.size() != prefix.size() + kTemporaryFileNameUniquePart ||
      name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (const char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace firebase
