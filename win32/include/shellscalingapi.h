#ifndef WIN32_INCLUDE_SHELLSCALINGAPI_H_
#define WIN32_INCLUDE_SHELLSCALINGAPI_H_

// Monitor DPI, as Windows declares it in <shellscalingapi.h>.

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum MONITOR_DPI_TYPE {
  MDT_EFFECTIVE_DPI = 0,
  MDT_ANGULAR_DPI = 1,
  MDT_RAW_DPI = 2,
  MDT_DEFAULT = MDT_EFFECTIVE_DPI
} MONITOR_DPI_TYPE;

// Writes the monitor's DPI (the same value on both axes) to *dpiX and *dpiY.
WINUSERAPI HRESULT WINAPI GetDpiForMonitor(HMONITOR hmonitor, MONITOR_DPI_TYPE dpiType, UINT* dpiX,
                                           UINT* dpiY);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WIN32_INCLUDE_SHELLSCALINGAPI_H_
