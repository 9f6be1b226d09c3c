#ifndef CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_CONTROLLER_H_
#define CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_CONTROLLER_H_

#include <flutter_windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/thread_checker.h"
#include "client_wrapper/objects/flutter_engine.h"
#include "client_wrapper/objects/flutter_view.h"
#include "client_wrapper/objects/project_description.h"

namespace flutter {

// Creates an engine, hands it to the engine's view controller (which starts it with a view) and
// forwards top-level window messages to it. Destroying this object shuts the engine down, with
// every plugin registrar it handed out.
//
// Platform thread only (the creating thread; debug builds stop on a call from another); no lock
// is taken.
class FlutterViewController {
 public:
  // |width| and |height| are the client area's size in physical pixels. On failure one error
  // line is written and the object has no view (check GetView()) and an engine wrapper with no
  // engine behind it, whose calls give their not-running results.
  FlutterViewController(int32_t width, int32_t height, const ProjectDescription& project);
  virtual ~FlutterViewController();

  FlutterViewController(const FlutterViewController&) = delete;
  FlutterViewController& operator=(const FlutterViewController&) = delete;

  // Borrowed; valid while this controller lives, until ShutDown.
  FlutterEngine* GetEngine() {
    platform_thread_.Check();
    return engine_.get();
  }
  // Borrowed; none when creation failed.
  FlutterView* GetView() {
    platform_thread_.Check();
    return view_.get();
  }

  // Shuts the engine down now, as destroying this object does, and returns the exit code the
  // application gave with its last close request, one given while the engine shut down included;
  // 0 when it gave none, when creation failed, or when the engine cannot report exit codes.
  // Afterwards there is no engine or view (GetEngine() and GetView() give none) and destroying
  // this object does nothing more. Once; later calls return 0.
  int ShutDown();

  // Makes the engine draw a frame, which runs a pending next-frame callback; nothing until the
  // application has drawn its first frame.
  void ForceRedraw();

  // Offers a top-level window message to the engine. Returns the engine's result when it
  // consumed the message; otherwise nothing, and the caller goes on with its own handling.
  std::optional<LRESULT> HandleTopLevelWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                                  LPARAM lparam);

 private:
  tavrolin::ThreadChecker platform_thread_;
  std::shared_ptr<FlutterEngine> engine_ TAVROLIN_GUARDED_BY(platform_thread_);
  FlutterDesktopViewControllerRef controller_ TAVROLIN_GUARDED_BY(platform_thread_) = nullptr;
  // Present only when controller_ is.
  std::unique_ptr<FlutterView> view_ TAVROLIN_GUARDED_BY(platform_thread_);
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_FLUTTER_VIEW_CONTROLLER_H_
