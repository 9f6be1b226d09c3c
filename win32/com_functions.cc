// COM initialisation: a per-thread count and apartment model; headless COM offers nothing else.

#include <objbase.h>
#include <windows.h>

#include "win32/headless_inspection.h"

namespace {

struct ThreadCom {
  int count = 0;
  DWORD model = COINIT_MULTITHREADED;
};

thread_local ThreadCom thread_com;

}  // namespace

namespace win32 {

int ComInitializationCount() { return thread_com.count; }

}  // namespace win32

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID /*pvReserved*/, DWORD dwCoInit) {
  const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
  if (thread_com.count > 0 && thread_com.model != model) return RPC_E_CHANGED_MODE;
  thread_com.model = model;
  return thread_com.count++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize(void) {
  if (thread_com.count > 0) --thread_com.count;
}

}  // extern "C"
