#ifndef WIN32_INCLUDE_IO_H_
#define WIN32_INCLUDE_IO_H_

// The C runtime's descriptor and stream calls that Windows programs use to rebind their standard
// streams to a console: `_dup2` (<io.h> on Windows) and `freopen_s`, `_fileno` (<stdio.h> on
// Windows, gathered here on Linux).

#include <stdio.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int errno_t;

// Reopens `stream` on `filename`; stores the stream (none on failure) in *file and returns 0 or
// an errno value. The name "CONOUT$" is the console's output: it fails with EBADF when the
// process has no console, and otherwise opens the console's output for appending whatever the
// mode (see win32/headless_settings.h).
WINUSERAPI errno_t freopen_s(FILE** file, const char* filename, const char* mode, FILE* stream);
// The descriptor of `stream`.
WINUSERAPI int _fileno(FILE* stream);
// Makes `destination` a duplicate of `source`: 0 on success, -1 on failure.
WINUSERAPI int _dup2(int source, int destination);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WIN32_INCLUDE_IO_H_
