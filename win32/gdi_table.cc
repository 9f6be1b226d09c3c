/*
 * Keeps GDI objects and open device contexts in two maps whose handles come from one growing
 * counter, so no object shares a handle value with a context. The constructor makes the stock font
 * and brush that OpenContext selects into each new context. Deleting an object depends on the
 * contexts: it must first be deselected or its context closed.
 */
#include "win32/gdi_table.h"

namespace win32 {
namespace {

constexpr uintptr_t kHandleStep = 0x10;

}  // namespace

GdiTable& GdiTable::Instance() {
  static GdiTable* const instance = new GdiTable();
  return *instance;
}

GdiTable::GdiTable() {
  GdiObject font;
  font.kind = GdiObject::Kind::kFont;
  font.height = kStockFontHeight;
  font.stock = true;
  // AddObject takes the lock itself, so the constructor must not hold it. The font gets handle
  // 0x20000 and the brush 0x20010.
  stock_font_ = AddObject(font);
  GdiObject brush;
  brush.color = RGB(0xFF, 0xFF, 0xFF);
  brush.stock = true;
  stock_brush_ = AddObject(brush);
}

HGDIOBJ GdiTable::AddObject(const GdiObject& object) {
  tavrolin::MutexLock lock(mutex_);
  auto* handle = reinterpret_cast<HGDIOBJ>(next_handle_);
  next_handle_ += kHandleStep;
  objects_.emplace(handle, object);
  return handle;
}

bool GdiTable::FindObject(HGDIOBJ handle, GdiObject* object) {
  tavrolin::MutexLock lock(mutex_);
  auto it = objects_.find(handle);
  if (it == objects_.end()) return false;
  *object = it->second;
  return true;
}

bool GdiTable::RemoveObject(HGDIOBJ handle) {
  tavrolin::MutexLock lock(mutex_);
  auto it = objects_.find(handle);
  if (it == objects_.end()) return false;
  // Tested before the contexts, so deleting a stock object reports success even while it is
  // selected.
  if (it->second.stock) return true;
  for (const auto& entry : contexts_) {
    // Erasing a selected object would leave the context with a handle that FindObject no longer
    // knows.
    if (entry.second.font == handle || entry.second.brush == handle) return false;
  }
  objects_.erase(it);
  return true;
}

size_t GdiTable::ObjectCount() {
  tavrolin::MutexLock lock(mutex_);
  size_t count = 0;
  for (const auto& entry : objects_) {
    if (!entry.second.stock) ++count;
  }
  return count;
}

HDC GdiTable::OpenContext(HWND window) {
  tavrolin::MutexLock lock(mutex_);
  auto* dc = reinterpret_cast<HDC>(next_handle_);
  next_handle_ += kHandleStep;
  DeviceContext context;
  context.window = window;
  context.font = stock_font_;
  context.brush = stock_brush_;
  contexts_.emplace(dc, context);
  return dc;
}

bool GdiTable::CloseContext(HDC dc) {
  tavrolin::MutexLock lock(mutex_);
  // The context's selections go with it, which frees its objects for deletion.
  return contexts_.erase(dc) != 0;
}

}  // namespace win32
