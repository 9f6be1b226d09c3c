/*
 * Decides whether output goes anywhere from the file type behind each standard handle; one usable
 * stream is enough.
 */
#include "host/output_redirection.h"

#include <windows.h>

namespace {

bool GoesSomewhere(DWORD standard_handle) {
  HANDLE handle = GetStdHandle(standard_handle);
  // Null means no handle was set.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

}  // namespace

bool HasRedirectedOutput() {
  return GoesSomewhere(STD_OUTPUT_HANDLE) || GoesSomewhere(STD_ERROR_HANDLE);
}
