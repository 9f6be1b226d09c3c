/*
 * Hosts a Flutter view inside a native window, from creation to shutdown. OnCreate builds the
 * controller, registers the plugins and then embeds the view; HandleWindowMessage lets the engine
 * answer a message before the base class does. OnDestroy and the destructor both go through
 * DestroyController, so whichever runs first shuts the engine down and the other finds nothing
 * left to do.
 */
#include "host/flutter_window.h"

#include <optional>
#include <utility>

#include "host/plugin_registrant.h"

FlutterWindow::FlutterWindow(const flutter::ProjectDescription& project,
                             std::chrono::steady_clock::time_point started_at)
    : project_(project), started_at_(started_at) {}

FlutterWindow::~FlutterWindow() {
  platform_thread_.Check();
  // Needed when the object goes with its window still open: once the base destructor runs, virtual
  // calls no longer reach this class's OnDestroy.
  DestroyController();
}

bool FlutterWindow::OnCreate() {
  platform_thread_.Check();
  if (!Win32Window::OnCreate()) return false;

  const auto window_created = std::chrono::steady_clock::now();
  const RECT frame = GetClientArea();
  // The client area's size in physical pixels.
  flutter_controller_ = std::make_unique<flutter::FlutterViewController>(
      frame.right - frame.left, frame.bottom - frame.top, project_);
  if (flutter_controller_->GetEngine() == nullptr || flutter_controller_->GetView() == nullptr) {
    return false;
  }
  flutter::FlutterEngine* engine = flutter_controller_->GetEngine();
  engine->RecordStartupStep("window", started_at_, window_created);
  const auto registration_started = std::chrono::steady_clock::now();
  RegisterPlugins(engine);
  // A plugin's registration may have closed the window, which destroyed the controller.
  if (flutter_controller_ == nullptr) return false;
  engine->RecordStartupStep("plugin_registration", registration_started,
                            std::chrono::steady_clock::now());
  SetChildContent(flutter_controller_->GetView()->GetHWND());

  // Shown only once the engine has something to show.
  flutter_controller_->GetEngine()->SetNextFrameCallback([this] { Show(); });
  // A frame finished before the callback was set would not trigger it, so another is requested.
  flutter_controller_->ForceRedraw();
  return true;
}

void FlutterWindow::OnDestroy() {
  platform_thread_.Check();
  DestroyController();
  Win32Window::OnDestroy();
}

void FlutterWindow::DestroyController() {
  std::unique_ptr<flutter::FlutterViewController> controller = std::move(flutter_controller_);
  // Returning here also keeps a second call from overwriting the exit code of the first.
  if (controller == nullptr) return;
  exit_code_ = controller->ShutDown();
}

LRESULT FlutterWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) noexcept {
  platform_thread_.Check();
  if (flutter_controller_ != nullptr) {
    const std::optional<LRESULT> result =
        flutter_controller_->HandleTopLevelWindowProc(window, message, wparam, lparam);
    if (result) return *result;
  }
  // The controller is tested again because the engine's handling above may have closed the window.
  if (message == WM_FONTCHANGE && flutter_controller_ != nullptr) {
    flutter_controller_->GetEngine()->ReloadSystemFonts();
  }
  return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}
