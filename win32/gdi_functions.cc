// GDI: solid brushes, fonts, device context settings, and what is painted with them, recorded
// in the painted window's state.

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "base/utf8.h"
#include "win32/gdi_table.h"
#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"

using win32::DeviceContext;
using win32::GdiObject;
using win32::GdiTable;
using win32::HeadlessBackend;
using win32::Window;

namespace win32 {

size_t GdiObjectCount() { return GdiTable::Instance().ObjectCount(); }

}  // namespace win32

namespace {

// A copy of the open device context `dc`; false when it is not open.
bool GetContext(HDC dc, DeviceContext* context) {
  // Copying lets the callers go on to other tables and the window backend without holding the GDI
  // table's lock.
  return GdiTable::Instance().UpdateContext(dc,
                                            [context](DeviceContext& open) { *context = open; });
}

// The object is filled in even when its kind is wrong, so callers may use it only after a true
// result.
bool FindObjectOfKind(HGDIOBJ handle, GdiObject::Kind kind, GdiObject* object) {
  return GdiTable::Instance().FindObject(handle, object) && object->kind == kind;
}

}  // namespace

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  GdiObject brush;
  // Keeps the 24 colour bits and drops the high byte: 0x01FFFFFF is stored as 0xFFFFFF.
  brush.color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(GdiTable::Instance().AddObject(brush));
}

// Only the height is kept, and it is what TextOutW later records with a text. Heights of -20 and
// 20 both give 20.
HFONT WINAPI CreateFontW(int cHeight, int /*cWidth*/, int /*cEscapement*/, int /*cOrientation*/,
                         int /*cWeight*/, DWORD /*bItalic*/, DWORD /*bUnderline*/,
                         DWORD /*bStrikeOut*/, DWORD /*iCharSet*/, DWORD /*iOutPrecision*/,
                         DWORD /*iClipPrecision*/, DWORD /*iQuality*/, DWORD /*iPitchAndFamily*/,
                         LPCWSTR /*pszFaceName*/) {
  GdiObject font;
  font.kind = GdiObject::Kind::kFont;
  // Negative asks for a character height, positive for a cell height; headless they are one.
  // 0 asks for the default height.
  font.height = cHeight == 0 ? GdiTable::kStockFontHeight : std::abs(cHeight);
  return static_cast<HFONT>(GdiTable::Instance().AddObject(font));
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  GdiObject object;
  // Looked up before UpdateContext, which holds the table's lock while its callback runs;
  // FindObject inside the callback would take that lock again.
  if (!GdiTable::Instance().FindObject(h, &object)) return nullptr;
  HGDIOBJ previous = nullptr;
  const bool open = GdiTable::Instance().UpdateContext(hdc, [&](DeviceContext& context) {
    // The object's kind picks the slot, so selecting a font leaves the brush alone. The caller
    // needs the previous handle to select it back, since DeleteObject refuses an object that is
    // still selected.
    HGDIOBJ& slot = object.kind == GdiObject::Kind::kFont ? context.font : context.brush;
    previous = std::exchange(slot, h);
  });
  // The two failures differ: an unknown object gives null, a device context that is not open gives
  // HGDI_ERROR.
  return open ? previous : HGDI_ERROR;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) { return GdiTable::Instance().RemoveObject(ho); }

int WINAPI SetBkMode(HDC hdc, int mode) {
  // 0 is neither of the two modes, so it can stand for failure, both here and when the device
  // context is not open.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int previous = 0;
  GdiTable::Instance().UpdateContext(hdc, [&](DeviceContext& context) {
    previous = std::exchange(context.background_mode, mode);
  });
  return previous;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  // Stays in place when the device context is not open. It cannot be mistaken for a previous
  // colour, because stored colours are masked to 24 bits.
  COLORREF previous = CLR_INVALID;
  GdiTable::Instance().UpdateContext(hdc, [&](DeviceContext& context) {
    previous = std::exchange(context.text_color, color & 0xFFFFFF);
  });
  return previous;
}

// Only a fill that covers the whole client area changes the recorded painting. With a 300 by 200
// client area, a fill from 0,0 to 300,200 sets the background, while one to 300,199 returns 1 and
// records nothing.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext context;
  GdiObject brush;
  RECT client{};
  if (lprc == nullptr || !GetContext(hDC, &context) ||
      !FindObjectOfKind(hbr, GdiObject::Kind::kBrush, &brush) ||
      !GetClientRect(context.window, &client)) {
    return 0;
  }
  const bool covers_client = lprc->left <= 0 && lprc->top <= 0 && lprc->right >= client.right &&
                             lprc->bottom >= client.bottom;
  if (covers_client) {
    HeadlessBackend::Instance().UpdateWindow(context.window, [&brush](Window& window) {
      window.painting.has_background = true;
      window.painting.background = brush.color;
      // The fill paints over earlier text, so a window has to fill its background before it draws
      // its texts.
      window.painting.texts.clear();
    });
  }
  return 1;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  DeviceContext context;
  GdiObject font;
  // The count is in UTF-16 units and needs no terminator. A negative one is refused because it
  // would become a huge size_t below; a null string passes only with a count of 0.
  if (c < 0 || (lpString == nullptr && c != 0) || !GetContext(hdc, &context) ||
      !GdiTable::Instance().FindObject(context.font, &font)) {
    return FALSE;
  }
  win32::PaintedText text;
  text.x = x;
  text.y = y;
  text.height = font.height;
  text.color = context.text_color;
  text.text = *tavrolin::WideToUtf8(std::wstring_view(lpString, static_cast<size_t>(c)),
                                    tavrolin::WidePolicy::kReplace);
  // Texts are appended in the order they are painted. The result is false when the window could
  // not be updated.
  return HeadlessBackend::Instance().UpdateWindow(context.window, [&text](Window& window) {
    window.painting.texts.push_back(std::move(text));
  });
}

}  // extern "C"
