#ifndef WIN32_INCLUDE_OBJBASE_H_
#define WIN32_INCLUDE_OBJBASE_H_

// COM initialisation, as Windows declares it in <objbase.h>. Headless, COM offers nothing
// beyond the per-thread initialisation count that these calls keep.

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum tagCOINIT {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
} COINIT;

#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)

// S_OK for the thread's first initialisation, S_FALSE for a repeated one with the same model
// (both counted); RPC_E_CHANGED_MODE, not counted, for another model.
WINUSERAPI HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// Undoes one counted initialisation of the calling thread.
WINUSERAPI void WINAPI CoUninitialize(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WIN32_INCLUDE_OBJBASE_H_
