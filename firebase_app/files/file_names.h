// Names of the files the app core makes beside a file of its own: cut to fit the file system's
// name limit, and recognisable as belonging to that file alone. Pure functions; any thread.
#ifndef FIREBASE_APP_FILES_FILE_NAMES_H_
#define FIREBASE_APP_FILES_FILE_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace firebase {

// The longest start of the UTF-8 file name `name` that ends at a character boundary and whose
// FileNameLength (file_io.h) is at most `max_length`.
std::string_view FitFileName(std::string_view name, size_t max_length);

// `name` followed by `suffix`, the name cut first (FitFileName) where both together would be
// longer than kMaxFileNameLength. `suffix` is ASCII and far shorter than that limit.
std::string FileNameWithSuffix(std::string_view name, std::string_view suffix);

// Number of characters that follow TemporaryFileNamePrefix in a temporary file's name.
constexpr size_t kTemporaryFileNameUniquePart = 6;

// The start of the name of every temporary file made for the file named `owner_name`: a full
// stop, that name (cut to fit), ".tmp-". The name ends in kTemporaryFileNameUniquePart
// characters of [0-9A-Za-z].
std::string TemporaryFileNamePrefix(std::string_view owner_name);

// Whether `name` is a temporary file name that starts with `prefix` (TemporaryFileNamePrefix).
bool IsTemporaryFileName(std::string_view name, std::string_view prefix);

}  // namespace firebase

#endif  // FIREBASE_APP_FILES_FILE_NAMES_H_
