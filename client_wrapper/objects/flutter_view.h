#ifndef CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_H_
#define CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_H_

#include <flutter_windows.h>

#include "base/thread_checker.h"

namespace flutter {

// The engine's view: the native child window that shows the engine's content.
// Platform thread only (the creating thread; debug builds stop on a call from another). The view
// reference is borrowed; the engine destroys the view.
class FlutterView {
 public:
  explicit FlutterView(FlutterDesktopViewRef view) : view_(view) {}
  virtual ~FlutterView() = default;

  FlutterView(const FlutterView&) = delete;
  FlutterView& operator=(const FlutterView&) = delete;

  // The child window to embed in the host window.
  HWND GetHWND() const {
    platform_thread_.Check();
    return FlutterDesktopViewGetHWND(view_);
  }

 private:
  FlutterDesktopViewRef view_;
  tavrolin::ThreadChecker platform_thread_;
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_H_
