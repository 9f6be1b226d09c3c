#ifndef HOST_SHOWN_PATH_H_
#define HOST_SHOWN_PATH_H_

#include <algorithm>
#include <string>

// `path` (UTF-8) as the user's file manager writes it: the app core joins folders with '/',
// which Windows takes but does not show. Unchanged elsewhere.
inline std::string ShownPath(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

#endif  // HOST_SHOWN_PATH_H_
