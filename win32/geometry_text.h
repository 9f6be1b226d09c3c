#ifndef WIN32_GEOMETRY_TEXT_H_
#define WIN32_GEOMETRY_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>

// The X geometry form of a rectangle, WIDTHxHEIGHT or WIDTHxHEIGHT+LEFT+TOP, through which an
// executable gives the headless monitor's work area (win32/headless_settings.h). Any thread.

namespace win32 {

struct Geometry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
};

// Each number of decimal digits only, from 0 to 65535, the width and height from 1; none for
// anything else (signs, spaces, a missing or extra part).
std::optional<Geometry> ParseGeometry(const std::string& text);

}  // namespace win32

#endif  // WIN32_GEOMETRY_TEXT_H_
