#include "host/flutter_window.h"

#include <flutter_windows.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "client_wrapper/flutter_engine.h"
#include "client_wrapper/plugin_registry.h"
#include "engine/testing/running_engine.h"
#include "host/plugin_registrant.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace {

// What the window did when it registered the plugins.
struct Registration {
  int calls = 0;
  flutter::FlutterEngine* engine = nullptr;
  HWND view_parent_at_call = nullptr;
};
Registration registration;

// A plugin's registrar, which sees the engine go down.
struct EngineShutdownRecord {
  bool registrar_destroyed = false;
  bool quit_posted_before = false;
};
EngineShutdownRecord shutdown_record;

void OnRegistrarDestroyed(FlutterDesktopPluginRegistrarRef /*registrar*/) {
  shutdown_record.registrar_destroyed = true;
  MSG quit{};
  shutdown_record.quit_posted_before = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

}  // namespace

// The test stands in for the program's plugin registrant.
void RegisterPlugins(flutter::PluginRegistry* registry) {
  ++registration.calls;
  registration.engine = dynamic_cast<flutter::FlutterEngine*>(registry);
  FlutterDesktopPluginRegistrarRef registrar = registry->GetPluginRegistrar("HostTestPlugin");
  HWND view = FlutterDesktopViewGetHWND(FlutterDesktopPluginRegistrarGetView(registrar));
  registration.view_parent_at_call = GetParent(view);
  FlutterDesktopPluginRegistrarSetDestructionHandler(registrar, &OnRegistrarDestroyed);
}

namespace {

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A project running the host test module's StayOpenMain (host/testing/host_test_module.cc).
flutter::ProjectDescription StayOpenProject() {
  flutter::ProjectDescription project(L"data");
  project.aot_library_path = Widen(HOST_TEST_MODULE_PATH);
  project.entry_point = "StayOpenMain";
  return project;
}

class FlutterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registration = Registration();
    shutdown_record = EngineShutdownRecord();
    win32::SetMonitorDpi(96);
  }

  bool Create(FlutterWindow* window) {
    return window->Create(L"Tavrolin", Win32Window::Point(10, 10), Win32Window::Size(1440, 900));
  }
};

TEST_F(FlutterWindowTest, StartsTheEngineInTheHiddenWindowAndShowsItAfterTheFirstFrame) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  HWND handle = window.GetHandle();

  // Plugins were registered once, with the engine, before the view was embedded.
  EXPECT_EQ(registration.calls, 1);
  ASSERT_NE(registration.engine, nullptr);
  EXPECT_EQ(registration.view_parent_at_call, nullptr);

  // The view fills the client area and has the focus.
  RECT client{};
  GetClientRect(handle, &client);
  HWND view = GetFocus();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetParent(view), handle);
  RECT view_rect{};
  GetClientRect(view, &view_rect);
  EXPECT_EQ(view_rect.right, client.right);
  EXPECT_EQ(view_rect.bottom, client.bottom);

  EXPECT_FALSE(IsWindowVisible(handle));
  EXPECT_TRUE(engine_testing::PumpUntil([handle] { return IsWindowVisible(handle) != FALSE; }));
}

TEST_F(FlutterWindowTest, ViewThatCannotBeCreatedFailsCreation) {
  flutter::ProjectDescription project(L"data");
  project.aot_library_path = L"no_such_folder\\app.so";
  FlutterWindow window(project);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Create(&window));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, ::testing::HasSubstr("Failed to create view controller.\n"));
  EXPECT_EQ(registration.calls, 0);
  HWND handle = window.GetHandle();
  EXPECT_TRUE(IsWindow(handle));
  engine_testing::PumpPending();
  EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(FlutterWindowTest, FontChangeReachesTheModuleAndGetsDefaultProcessing) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  bool fonts_changed = false;
  registration.engine->GetMessenger()->SetMessageHandler(
      "host_test.fonts_changed",
      [&fonts_changed](const uint8_t*, size_t, flutter::BinaryReply reply) {
        fonts_changed = true;
        reply(nullptr, 0);
      });
  SendMessageW(window.GetHandle(), WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(win32::LastDefaultMessage(window.GetHandle()), static_cast<UINT>(WM_FONTCHANGE));
  EXPECT_TRUE(engine_testing::PumpUntil([&fonts_changed] { return fonts_changed; }));
}

TEST_F(FlutterWindowTest, ClosingShutsTheEngineDownBeforeTheQuitMessage) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  window.SetQuitOnClose(true);
  HWND view = GetFocus();
  SendMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(shutdown_record.registrar_destroyed);
  EXPECT_FALSE(shutdown_record.quit_posted_before);
  EXPECT_FALSE(IsWindow(view));
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(FlutterWindowTest, DestroyingTheObjectShutsTheEngineDown) {
  {
    FlutterWindow window(StayOpenProject());
    ASSERT_TRUE(Create(&window));
  }
  EXPECT_TRUE(shutdown_record.registrar_destroyed);
  WNDCLASSW found{};
  EXPECT_FALSE(GetClassInfoW(nullptr, L"FLUTTER_RUNNER_WIN32_WINDOW", &found));
}

}  // namespace
