#ifndef ENGINE_VIEW_H_
#define ENGINE_VIEW_H_

#include <windows.h>

#include <cstddef>
#include <memory>

// The object behind FlutterDesktopViewRef: the engine's view, a child window that the host
// embeds in its top-level window. Platform thread only.
struct FlutterDesktopView {
 public:
  // Creates the view window, width by height physical pixels, not yet embedded anywhere
  // (a message-only child until the host gives it a parent). None when that fails.
  static std::unique_ptr<FlutterDesktopView> Create(int width, int height);

  // Destroys the window if the host has not destroyed it already (with its parent).
  ~FlutterDesktopView();

  FlutterDesktopView(const FlutterDesktopView&) = delete;
  FlutterDesktopView& operator=(const FlutterDesktopView&) = delete;

  HWND window() const { return window_; }

  // The current client size; 0 by 0 once the window is gone.
  void GetSize(size_t* width, size_t* height) const;

  // The top-level window holding the view, or none while the view has no parent.
  HWND TopLevelWindow() const;

 private:
  explicit FlutterDesktopView(HWND window) : window_(window) {}

  const HWND window_;
};

#endif  // ENGINE_VIEW_H_
