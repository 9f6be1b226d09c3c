/*
 * Turns the calling thread's last Windows error code into one line of text that ends with the
 * code's number.
 */
#include <windows.h>

#include "engine/module_load_error.h"

namespace engine {

std::string LastModuleLoadError() {
  // Read before any other call, which could overwrite the thread's last error.
  const DWORD error = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length > 0 ? std::string(text, length) : "unknown reason";
  // FormatMessageA allocated this buffer; on failure it is still null, which LocalFree accepts.
  LocalFree(text);
  // The system's text ends with a line end.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  return reason + " (error " + std::to_string(error) + ")";
}

}  // namespace engine
