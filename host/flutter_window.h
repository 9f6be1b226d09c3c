#ifndef HOST_FLUTTER_WINDOW_H_
#define HOST_FLUTTER_WINDOW_H_

#include <windows.h>

#include <memory>

#include "client_wrapper/flutter_view_controller.h"
#include "client_wrapper/project_description.h"
#include "host/win32_window.h"

// The program's top-level window. Once its native window exists it starts the engine inside
// it: creates the view controller for the client area, registers the plugins, embeds the
// engine's view as its child, and stays hidden until the engine has drawn its first frame.
// Every window message is offered to the engine first. Destroying the window shuts the engine
// down, with every plugin registrar.
//
// Owns its view controller (and through it the engine). Platform thread only. A view controller
// that cannot be created makes Create fail; the controller has written its error line.
class FlutterWindow : public Win32Window {
 public:
  // The project is copied; the engine starts in OnCreate.
  explicit FlutterWindow(const flutter::ProjectDescription& project);
  ~FlutterWindow() override;

 protected:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) noexcept override;
  bool OnCreate() override;
  void OnDestroy() override;

 private:
  flutter::ProjectDescription project_;
  // None until OnCreate, and again after OnDestroy.
  std::unique_ptr<flutter::FlutterViewController> flutter_controller_;
};

#endif  // HOST_FLUTTER_WINDOW_H_
