#ifndef WIN32_GDI_TABLE_H_
#define WIN32_GDI_TABLE_H_

// The headless GDI's objects: solid brushes, fonts, and the device contexts BeginPaint opens.
// What is painted through a device context is kept with its window (win32/headless_backend.h).
// One process-wide instance, never destroyed. Thread-safe: every member function takes the
// table's lock and calls nothing outside the table.

#include <windows.h>

#include <cstddef>
#include <map>

#include "base/mutex.h"

namespace win32 {

struct GdiObject {
  enum class Kind { kBrush, kFont };
  Kind kind = Kind::kBrush;
  COLORREF color = 0;  // A brush's colour.
  int height = 0;      // A font's character height in pixels.
  bool stock = false;  // Made by the system: selected into new device contexts, never deleted.
};

struct DeviceContext {
  HWND window = nullptr;
  HGDIOBJ font = nullptr;  // The selected objects, stock ones at first.
  HGDIOBJ brush = nullptr;
  int background_mode = OPAQUE;
  COLORREF text_color = RGB(0, 0, 0);
};

class GdiTable {
 public:
  // The stock font's height: the system font's at 96 DPI.
  static constexpr int kStockFontHeight = 16;

  static GdiTable& Instance();

  // Adds an object and returns its handle.
  HGDIOBJ AddObject(const GdiObject& object);
  // Copies the object; false when the handle is not a live object.
  bool FindObject(HGDIOBJ handle, GdiObject* object);
  // Deletes an object; a stock object stays. False when the handle is not a live object or the
  // object is selected into an open device context, as Windows refuses it.
  bool RemoveObject(HGDIOBJ handle);
  // Objects made and not yet deleted, stock ones not counted.
  size_t ObjectCount();

  // Opens a device context for painting `window`, with the stock objects selected.
  HDC OpenContext(HWND window);
  // Closes it; false when it is not open.
  bool CloseContext(HDC dc);
  // Runs `change` on the open device context under the lock; false when it is not open.
  template <typename Change>
  bool UpdateContext(HDC dc, Change change) {
    tavrolin::MutexLock lock(mutex_);
    auto it = contexts_.find(dc);
    if (it == contexts_.end()) return false;
    change(it->second);
    return true;
  }

 private:
  GdiTable();

  tavrolin::Mutex mutex_;
  std::map<HGDIOBJ, GdiObject> objects_ TAVROLIN_GUARDED_BY(mutex_);
  std::map<HDC, DeviceContext> contexts_ TAVROLIN_GUARDED_BY(mutex_);
  uintptr_t next_handle_ TAVROLIN_GUARDED_BY(mutex_) = 0x20000;
  HGDIOBJ stock_font_ TAVROLIN_GUARDED_BY(mutex_) = nullptr;
  HGDIOBJ stock_brush_ TAVROLIN_GUARDED_BY(mutex_) = nullptr;
};

}  // namespace win32

#endif  // WIN32_GDI_TABLE_H_
