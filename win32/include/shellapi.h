#ifndef WIN32_INCLUDE_SHELLAPI_H_
#define WIN32_INCLUDE_SHELLAPI_H_

// Command-line splitting, as Windows declares it in <shellapi.h>.

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Splits a command line by the Windows rules into an array of `*pNumArgs` arguments, the program
// name first, ended by a null pointer. Free the array with LocalFree. An empty command line
// yields the executable's path alone. Returns none, with ERROR_INVALID_PARAMETER, when either
// pointer is none.
WINUSERAPI LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WIN32_INCLUDE_SHELLAPI_H_
