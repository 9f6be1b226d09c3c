/*
 * Draws an AppFrame through the one device context that BeginPaint returns and EndPaint releases.
 * The background fill has to come before the text, or it would cover it. Lengths are scaled from
 * 96 DPI and colours converted from 0xRRGGBB on the way to GDI.
 */
#include "engine/frame_painter.h"

#include <flutter_windows.h>

namespace engine {
namespace {

constexpr UINT kDefaultDpi = 96;

// Adding half the divisor rounds to nearest for non-negative sizes: 20 at 110 DPI is 2248 / 96 =
// 23. The product is 64-bit so it cannot overflow int.
int Scaled(int pixels_at_96_dpi, UINT dpi) {
  return static_cast<int>((static_cast<long long>(pixels_at_96_dpi) * dpi + kDefaultDpi / 2) /
                          kDefaultDpi);
}

// COLORREF keeps red in the low byte, so 0x112233 becomes 0x332211.
COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Black on light backgrounds, white on dark ones (perceived brightness, ITU-R BT.601 weights).
COLORREF TextColorFor(uint32_t rgb) {
  // The weights sum to 1000, keeping the result within 0 to 255; pure red gives 76, hence white
  // text.
  const uint32_t brightness =
      (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
  return brightness < 128 ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
}

void PaintBackground(HDC dc, const RECT& area, uint32_t rgb) {
  HBRUSH brush = CreateSolidBrush(ToColorRef(rgb));
  if (brush == nullptr) return;
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void PaintLines(HDC dc, const AppFrame& frame, UINT dpi) {
  const int text_height = Scaled(kFrameTextHeight, dpi);
  // A negative height asks for that character height, without the font's internal leading.
  HFONT font = CreateFontW(-text_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
  if (font == nullptr) return;
  HGDIOBJ previous_font = SelectObject(dc, font);
  // The default opaque mode would fill a box behind the glyphs.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TextColorFor(frame.background_rgb));
  const int margin = Scaled(kFrameMargin, dpi);
  const int line_step = text_height * kFrameLineSpacingPercent / 100;
  int top = margin;
  for (const std::wstring& line : frame.lines) {
    // An empty line draws nothing but still takes up its row.
    if (!line.empty()) TextOutW(dc, margin, top, line.data(), static_cast<int>(line.size()));
    top += line_step;
  }
  // A font must not be deleted while selected into a device context.
  SelectObject(dc, previous_font);
  DeleteObject(font);
}

}  // namespace

void PaintFrame(HWND window, const AppFrame& frame) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  PaintBackground(dc, client, frame.background_rgb);
  PaintLines(dc, frame,
             FlutterDesktopGetDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)));
  EndPaint(window, &paint);
}

}  // namespace engine
