#ifndef ENGINE_VIEW_H_
#define ENGINE_VIEW_H_

#include <windows.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "base/thread_checker.h"
#include "engine/app_frame.h"

// The object behind FlutterDesktopViewRef: the engine's view, a child window that the host
// embeds in its top-level window. It keeps the frame it shows and paints it on WM_PAINT
// (engine/frame_painter.h). Platform thread only: the thread that created it, which owns its
// window; debug builds stop on a call from another.
struct FlutterDesktopView {
 public:
  // Creates the view window, width by height physical pixels, not yet embedded anywhere
  // (a message-only child until the host gives it a parent). None when that fails.
  static std::unique_ptr<FlutterDesktopView> Create(int width, int height);

  // Destroys the window if the host has not destroyed it already (with its parent).
  ~FlutterDesktopView();

  FlutterDesktopView(const FlutterDesktopView&) = delete;
  FlutterDesktopView& operator=(const FlutterDesktopView&) = delete;

  HWND window() const {
    platform_thread_.Check();
    return window_;
  }

  // The current client size; 0 by 0 once the window is gone.
  void GetSize(size_t* width, size_t* height) const;

  // The top-level window holding the view, or none while the view has no parent.
  HWND TopLevelWindow() const;

  // Makes `frame` the content; shown by the next Redraw.
  void SetFrame(engine::AppFrame frame) {
    platform_thread_.Check();
    frame_ = std::move(frame);
  }
  // Marks the whole view for painting: the window system sends WM_PAINT once the view can be
  // seen and no posted message is waiting.
  void Redraw();

 private:
  explicit FlutterDesktopView(HWND window) : window_(window) {}

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  const HWND window_;
  tavrolin::ThreadChecker platform_thread_;
  engine::AppFrame frame_ TAVROLIN_GUARDED_BY(platform_thread_);
};

#endif  // ENGINE_VIEW_H_
