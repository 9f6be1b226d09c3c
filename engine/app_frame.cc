/*
 * Validates a frame submitted by the module and converts it to an AppFrame that owns its text. It
 * is all or nothing: one bad line discards the lines already converted.
 */
#include "engine/app_frame.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "base/utf8.h"

namespace engine {

std::optional<AppFrame> AppFrame::Copy(const TavrolinAppFrame* frame) {
  // The null test comes first because the others read the frame, and the line count is bounded
  // before it sizes the vector below.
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
    // Looking one byte past the limit tells a line of exactly the maximum size, which is accepted,
    // from a longer one.
    const size_t size = strnlen(line, TAVROLIN_APP_FRAME_MAX_LINE_BYTES + 1);
    if (size > TAVROLIN_APP_FRAME_MAX_LINE_BYTES) return std::nullopt;
    // A line that is not well-formed UTF-8 refuses the frame.
    std::optional<std::wstring> wide =
        tavrolin::Utf8ToWide(std::string_view(line, size), tavrolin::Utf8Policy::kReject);
    if (!wide) return std::nullopt;
    copy.lines[i] = std::move(*wide);
  }
  return copy;
}

}  // namespace engine
