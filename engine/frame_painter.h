#ifndef ENGINE_FRAME_PAINTER_H_
#define ENGINE_FRAME_PAINTER_H_

// Paints a frame into a window with GDI, as the answer to WM_PAINT: the background over the
// whole client area, then the lines from the top-left corner down, in black or white (whichever
// stands out from the background), with a font scaled to the DPI of the window's monitor.
// Platform thread (the window's thread). Every GDI object it makes is deleted before it returns;
// a GDI call that fails leaves that part unpainted.

#include <windows.h>

#include "engine/app_frame.h"

namespace engine {

// Sizes at 96 DPI (100% scaling), in pixels; they scale with the monitor's DPI.
constexpr int kFrameTextHeight = 20;
constexpr int kFrameMargin = 16;
// The distance from one line's top to the next one's, as a multiple of the text height.
constexpr int kFrameLineSpacingPercent = 150;

// Validates the window's update region (BeginPaint ... EndPaint) and paints `frame`.
void PaintFrame(HWND window, const AppFrame& frame);

}  // namespace engine

#endif  // ENGINE_FRAME_PAINTER_H_
