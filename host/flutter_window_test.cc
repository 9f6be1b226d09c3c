// The Flutter window on the window system the platform has. Cases that read what only the
// headless window system records are in flutter_window_headless_test.cc.
#include "host/flutter_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "engine/testing/running_engine.h"
#include "host/testing/flutter_window_fixture.h"

namespace host_testing {
namespace {

TEST_F(FlutterWindowTest, StartsTheEngineInTheHiddenWindowAndShowsItAfterTheFirstFrame) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  HWND handle = window.GetHandle();

  // Plugins were registered once, with the engine, before the view was embedded (until then
  // the view has no parent, or on Windows the root of the message-only windows).
  EXPECT_EQ(registration.calls, 1);
  ASSERT_NE(registration.engine, nullptr);
  EXPECT_NE(registration.view_parent_at_call, handle);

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

TEST_F(FlutterWindowTest, WindowOfAModuleThatNeverDrawsStaysHidden) {
  FlutterWindow window(TestModuleProject("NeverDrawsMain"));
  ASSERT_TRUE(Create(&window));
  bool entered = false;
  registration.engine->GetMessenger()->SetMessageHandler(
      "host_test.entered", [&entered](const uint8_t*, size_t, flutter::BinaryReply reply) {
        entered = true;
        reply(nullptr, 0);
      });
  ASSERT_TRUE(engine_testing::PumpUntil([&entered] { return entered; }));
  // The module is done starting; whatever it was going to draw at start is on its way.
  engine_testing::PumpPending();
  EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
  // Fonts changing asks nothing of the module's drawing either.
  SendMessageW(window.GetHandle(), WM_FONTCHANGE, 0, 0);
  engine_testing::PumpPending();
  EXPECT_FALSE(IsWindowVisible(window.GetHandle()));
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

TEST_F(FlutterWindowTest, FontChangeReachesTheModule) {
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
  EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"FLUTTER_RUNNER_WIN32_WINDOW", &found));
}

TEST_F(FlutterWindowTest, MessageReenteringTheWindowDuringShutDownFindsNoController) {
  const struct {
    const char* name;
    bool close_first;  // Else the object goes with its window still open.
  } cases[] = {{"window closed", true}, {"object destroyed", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shutdown_record = EngineShutdownRecord();
    {
      FlutterWindow window(StayOpenProject());
      ASSERT_TRUE(Create(&window));
      shutdown_record.send_to = &window;
      if (c.close_first) SendMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(shutdown_record.message_sent);
    EXPECT_FALSE(shutdown_record.window_held_controller);
  }
}

}  // namespace
}  // namespace host_testing
