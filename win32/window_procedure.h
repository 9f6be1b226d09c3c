#ifndef WIN32_WINDOW_PROCEDURE_H_
#define WIN32_WINDOW_PROCEDURE_H_

#include <windows.h>

namespace win32 {

// Calls the window procedure of `window` on the calling thread, outside the backend's lock.
// Returns 0 when the window is gone or has no procedure.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace win32

#endif  // WIN32_WINDOW_PROCEDURE_H_
