// Icons and cursors. Nothing is drawn headless, so a loaded icon or cursor is only a handle that
// names its resource id; the executable's resources are not read.

#include <windows.h>

namespace {

// Handles of loaded icons and cursors: this base plus the resource id, never a window handle.
constexpr uintptr_t kIconBase = 0x1C000000;
constexpr uintptr_t kCursorBase = 0x1D000000;

template <typename Handle>
Handle LoadNamedResource(LPCWSTR name, uintptr_t base) {
  if (name == nullptr || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<Handle>(base + reinterpret_cast<uintptr_t>(name));
}

}  // namespace

extern "C" {

HICON WINAPI LoadIconW(HINSTANCE /*hInstance*/, LPCWSTR lpIconName) {
  return LoadNamedResource<HICON>(lpIconName, kIconBase);
}

HCURSOR WINAPI LoadCursorW(HINSTANCE /*hInstance*/, LPCWSTR lpCursorName) {
  return LoadNamedResource<HCURSOR>(lpCursorName, kCursorBase);
}

}  // extern "C"
