#include "engine/app_frame.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

// `utf8` (`size` bytes, not empty) as wide text; false when it is not well-formed UTF-8.
bool Widen(const char* utf8, size_t size, std::wstring* wide) {
  const int length = static_cast<int>(size);
  const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, nullptr, 0);
  if (needed <= 0) return false;
  wide->resize(static_cast<size_t>(needed));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, &(*wide)[0], needed) ==
         needed;
}

}  // namespace

std::optional<AppFrame> AppFrame::Copy(const TavrolinAppFrame* frame) {
  static_assert(TAVROLIN_APP_FRAME_MAX_LINE_BYTES < INT_MAX, "a line's size fits an int");
  if (frame == nullptr || frame->background_rgb > 0xFFFFFF ||
      frame->line_count > TAVROLIN_APP_FRAME_MAX_LINES ||
      (frame->lines == nullptr && frame->line_count != 0)) {
    return std::nullopt;
  }
  AppFrame copy;
  copy.background_rgb = frame->background_rgb;
  copy.lines.resize(frame->line_count);
  for (size_t i = 0; i < frame->line_count; ++i) {
    const char* line = frame->lines[i];
    if (line == nullptr) return std::nullopt;
    const size_t size = strnlen(line, TAVROLIN_APP_FRAME_MAX_LINE_BYTES + 1);
    if (size > TAVROLIN_APP_FRAME_MAX_LINE_BYTES) return std::nullopt;
    if (size > 0 && !Widen(line, size, &copy.lines[i])) return std::nullopt;
  }
  return copy;
}

}  // namespace engine
