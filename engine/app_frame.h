#ifndef ENGINE_APP_FRAME_H_
#define ENGINE_APP_FRAME_H_

// The content of the engine's view as the module last submitted it (TavrolinAppFrame), copied
// and checked against the bounds of <tavrolin_app_module.h>, with its lines already in the
// window system's wide text. A plain value; any thread.

#include <tavrolin_app_module.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppFrame {
  uint32_t background_rgb = 0xFFFFFF;  // The empty frame before the module submits one: white.
  std::vector<std::wstring> lines;

  // A copy of `frame`, or none when the ABI refuses it (none, beyond the bounds, a null or
  // malformed UTF-8 line, a background above 0xFFFFFF). Reads at most the bounded number of
  // bytes of each line, so an overlong line costs no more than a long one.
  static std::optional<AppFrame> Copy(const TavrolinAppFrame* frame);
};

}  // namespace engine

#endif  // ENGINE_APP_FRAME_H_
