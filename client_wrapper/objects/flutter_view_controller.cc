/*
 * Ties an engine wrapper to the engine's view controller. The constructor releases the engine from
 * its wrapper in the same call that creates the controller, so from then on the controller's
 * destruction ends the engine. The wrapper stays for its messenger and registrar calls.
 */
#include "client_wrapper/objects/flutter_view_controller.h"

#include <iostream>
#include <string>

namespace flutter {

FlutterViewController::FlutterViewController(int32_t width, int32_t height,
                                             const ProjectDescription& project)
    : engine_(std::make_shared<FlutterEngine>(project)) {
  controller_ =
      FlutterDesktopViewControllerCreate(width, height, engine_->ReleaseEngineOwnership());
  if (controller_ == nullptr) {
    // The engine was taken over and shut down with the failed creation.
    engine_->ForgetReleasedEngine();
    constexpr char kFailure[] = "Failed to create view controller.";
    std::cerr << kFailure << std::endl;
    FlutterDesktopWriteLogLine((std::string("ERROR: ") + kFailure).c_str());
    return;
  }
  view_ = std::make_unique<FlutterView>(FlutterDesktopViewControllerGetView(controller_));
}

FlutterViewController::~FlutterViewController() {
  // Goes first: the engine shuts down here and may still reach the messenger's handlers, which the
  // engine wrapper owns.
  if (controller_ != nullptr) FlutterDesktopViewControllerDestroy(controller_);
  view_.reset();
  engine_.reset();
}

int FlutterViewController::GetExitCode() const {
  return FlutterDesktopViewControllerGetExitCode(controller_);
}

void FlutterViewController::ForceRedraw() { FlutterDesktopViewControllerForceRedraw(controller_); }

std::optional<LRESULT> FlutterViewController::HandleTopLevelWindowProc(HWND hwnd, UINT message,
                                                                       WPARAM wparam,
                                                                       LPARAM lparam) {
  LRESULT result = 0;
  if (FlutterDesktopViewControllerHandleTopLevelWindowProc(controller_, hwnd, message, wparam,
                                                           lparam, &result)) {
    return result;
  }
  // The result is passed on only for a consumed message, so a consumed message with result 0 stays
  // distinct from an unconsumed one.
  return std::nullopt;
}

}  // namespace flutter
