#ifndef HOST_FLUTTER_WINDOW_H_
#define HOST_FLUTTER_WINDOW_H_

#include <windows.h>

#include <chrono>
#include <memory>

#include "client_wrapper/objects/flutter_view_controller.h"
#include "client_wrapper/objects/project_description.h"
#include "host/win32_window.h"

// The program's top-level window. Once its native window exists it starts the engine inside
// it: creates the view controller for the client area, registers the plugins, embeds the
// engine's view as its child, and stays hidden until the engine has drawn its first frame.
// Every window message is offered to the engine first. Destroying the window shuts the engine
// down, with every plugin registrar.
//
// Owns its view controller (and through it the engine). Platform thread only: the window's own
// (Win32Window), which guards its state here too. A view controller
// that cannot be created makes Create fail; the controller has written its error line.
namespace host_testing {
class FlutterWindowTestPeer;
}  // namespace host_testing

class FlutterWindow : public Win32Window {
 public:
  // The project is copied; the engine starts in OnCreate. `started_at` is the program's entry:
  // the start of the host's start-up step "window", which ends when the engine is created. That
  // step and "plugin_registration" go into the engine's channel trace (engine/channel_trace.h).
  explicit FlutterWindow(
      const flutter::ProjectDescription& project,
      std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now());
  ~FlutterWindow() override;

  // The exit code the application gave with its last close request, one given while the engine
  // shut down with the window included; 0 before, and when it gave none.
  int exit_code() const {
    platform_thread_.Check();
    return exit_code_;
  }

 protected:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) noexcept override;
  bool OnCreate() override;
  void OnDestroy() override;

 private:
  friend class host_testing::FlutterWindowTestPeer;

  // Takes the controller out of flutter_controller_ before destroying it, so that a message
  // reaching the window while the engine shuts down (a plugin's registrar destruction handler
  // may send one) finds no controller rather than one being deleted. Keeps its exit code.
  void DestroyController() TAVROLIN_REQUIRES(platform_thread_);

  flutter::ProjectDescription project_;
  const std::chrono::steady_clock::time_point started_at_;
  // None until OnCreate, and again after OnDestroy.
  std::unique_ptr<flutter::FlutterViewController> flutter_controller_
      TAVROLIN_GUARDED_BY(platform_thread_);
  int exit_code_ TAVROLIN_GUARDED_BY(platform_thread_) = 0;
};

#endif  // HOST_FLUTTER_WINDOW_H_
