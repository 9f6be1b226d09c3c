#include <windows.h>

#include "firebase_app/testing/running_under_wine.h"

namespace firebase {

// Wine's ntdll exports wine_get_version; Windows' does not.
bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace firebase
