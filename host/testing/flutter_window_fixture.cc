/*
 * Records how a window registers its plugins and what happens as its engine shuts down. SetUp
 * clears both records, RegisterPlugins fills the first and installs OnRegistrarDestroyed, and that
 * handler fills the second when the registrar goes away. The records are globals because the
 * handler receives nothing but the registrar.
 */
#include "host/testing/flutter_window_fixture.h"

#include <flutter_windows.h>

#include <string>

#include "client_wrapper/objects/plugin_registry.h"
#include "engine/testing/monitor_dpi.h"
#include "host/plugin_registrant.h"

namespace host_testing {

Registration registration;
EngineShutdownRecord shutdown_record;

namespace {

void OnRegistrarDestroyed(FlutterDesktopPluginRegistrarRef /*registrar*/) {
  shutdown_record.registrar_destroyed = true;
  MSG quit{};
  // PM_NOREMOVE leaves the quit message in the queue, so the message loop still ends.
  shutdown_record.quit_posted_before = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
  if (FlutterWindow* window = shutdown_record.send_to) {
    // Read before sending, since handling the message could change the window's state.
    shutdown_record.window_held_controller = FlutterWindowTestPeer::HasController(*window);
    SendMessageW(window->GetHandle(), WM_FONTCHANGE, 0, 0);
    shutdown_record.message_sent = true;
  }
}

// Each char becomes one wide character without decoding, so the text must be ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

flutter::ProjectDescription TestModuleProject(const char* entry) {
  flutter::ProjectDescription project(L"data");
  project.aot_library_path = Widen(HOST_TEST_MODULE_PATH);
  project.entry_point = entry;
  return project;
}

void FlutterWindowTest::SetUp() {
  registration = Registration();
  // Also clears send_to, so no pointer to an earlier test's window remains.
  shutdown_record = EngineShutdownRecord();
  // Windows: the display's own DPI stays (the call fails there).
  engine_testing::SetMonitorDpiForTesting(96);
}

bool FlutterWindowTest::Create(FlutterWindow* window) {
  return window->Create(L"Tavrolin", Win32Window::Point(10, 10), Win32Window::Size(1440, 900));
}

}  // namespace host_testing

// The test stands in for the program's plugin registrant.
void RegisterPlugins(flutter::PluginRegistry* registry) {
  using host_testing::registration;
  ++registration.calls;
  // Null when the registry is not a FlutterEngine.
  registration.engine = dynamic_cast<flutter::FlutterEngine*>(registry);
  FlutterDesktopPluginRegistrarRef registrar = registry->GetPluginRegistrar("HostTestPlugin");
  HWND view = FlutterDesktopViewGetHWND(FlutterDesktopPluginRegistrarGetView(registrar));
  registration.view_parent_at_call = GetParent(view);
  FlutterDesktopPluginRegistrarSetDestructionHandler(registrar,
                                                     &host_testing::OnRegistrarDestroyed);
}
