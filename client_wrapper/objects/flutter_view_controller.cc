#include "client_wrapper/objects/flutter_view_controller.h"

#include <utility>

#include "client_wrapper/codec/error_lines.h"
#include "client_wrapper/objects/engine_extensions.h"

namespace flutter {

FlutterViewController::FlutterViewController(int32_t width, int32_t height,
                                             const ProjectDescription& project)
    : engine_(std::make_shared<FlutterEngine>(project)) {
  controller_ =
      FlutterDesktopViewControllerCreate(width, height, engine_->ReleaseEngineOwnership());
  if (controller_ == nullptr) {
    // The engine was taken over and shut down with the failed creation.
    engine_->ForgetReleasedEngine();
    WriteErrorLine("Failed to create view controller.");
    return;
  }
  view_ = std::make_unique<FlutterView>(FlutterDesktopViewControllerGetView(controller_));
}

FlutterViewController::~FlutterViewController() { ShutDown(); }

int FlutterViewController::ShutDown() {
  platform_thread_.Check();
  const int exit_code = controller_ == nullptr
                            ? 0
                            : DestroyViewControllerForExitCode(std::exchange(controller_, nullptr));
  view_.reset();
  engine_.reset();
  return exit_code;
}

void FlutterViewController::ForceRedraw() {
  platform_thread_.Check();
  FlutterDesktopViewControllerForceRedraw(controller_);
}

std::optional<LRESULT> FlutterViewController::HandleTopLevelWindowProc(HWND hwnd, UINT message,
                                                                       WPARAM wparam,
                                                                       LPARAM lparam) {
  platform_thread_.Check();
  LRESULT result = 0;
  if (FlutterDesktopViewControllerHandleTopLevelWindowProc(controller_, hwnd, message, wparam,
                                                           lparam, &result)) {
    return result;
  }
  return std::nullopt;
}

}  // namespace flutter
