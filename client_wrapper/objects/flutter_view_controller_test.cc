/*
 * Checks the view controller and its engine wrapper in two states. In the first, a wrong library
 * path makes creation fail, and the wrapper must then give neutral results instead of reaching the
 * lost engine. In the second, a running module reports back over its test channels what it
 * received: arguments, frames and font changes. FlutterEngine is also tested alone, without a view
 * controller to take the engine over.
 */
#include "client_wrapper/objects/flutter_view_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/objects/flutter_engine.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

using ::testing::EndsWith;

TEST(FlutterViewControllerTest, MissingModuleLeavesNoViewAfterOneLine) {
  ProjectDescription project = ChannelTestProject();
  // Points at a library that does not exist, so creating the view controller fails.
  project.aot_library_path += L".missing";

  ::testing::internal::CaptureStderr();
  auto controller = std::make_unique<FlutterViewController>(100, 100, project);
  const std::string errors = ::testing::internal::GetCapturedStderr();

  // Only the end is compared, as other lines may come before this one.
  EXPECT_THAT(errors, EndsWith("Failed to create view controller.\n"));
  EXPECT_NE(controller->GetEngine(), nullptr);
  EXPECT_EQ(controller->GetView(), nullptr);
  EXPECT_EQ(controller->HandleTopLevelWindowProc(nullptr, WM_APP, 0, 0), std::nullopt);
  controller.reset();  // Destroys neither the controller nor the engine: the engine took it.
}

// The engine handed to a view controller that failed is gone: its wrapper gives neutral results.
TEST(FlutterViewControllerTest, EngineOfAFailedControllerIsNotRunning) {
  ProjectDescription project = ChannelTestProject();
  project.aot_library_path += L".missing";
  ::testing::internal::CaptureStderr();
  // Built inside its own capture, so that its failure output stays out of the registrar's error
  // line checked below.
  FlutterViewController controller(100, 100, project);
  ::testing::internal::GetCapturedStderr();
  FlutterEngine* engine = controller.GetEngine();
  ASSERT_NE(engine, nullptr);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(engine->GetPluginRegistrar("Plugin"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Cannot get plugin registrar on an engine that isn't running; call Run first.\n");

  bool replied = false;
  // The messenger object is still there but has no engine behind it; setting, sending and the
  // calls below must simply return.
  engine->GetMessenger()->SetMessageHandler("native.channel", nullptr);
  engine->GetMessenger()->Send("test.echo", nullptr, 0,
                               [&](const uint8_t*, size_t) { replied = true; });
  engine->SetNextFrameCallback([] {});
  engine->ReloadSystemFonts();
  EXPECT_FALSE(replied);
}

TEST(FlutterEngineTest, OwnedEngineIsDestroyedWithItsWrapper) {
  // Ownership is never released here, so the wrapper's own destructor has to destroy the engine.
  FlutterEngine engine(ChannelTestProject());
  EXPECT_NE(engine.GetPluginRegistrar("Plugin"), nullptr);
  EXPECT_NE(engine.GetMessenger(), nullptr);
}

// Reads the module's view of the entry-point arguments.
std::string ModuleArguments(RunningEngine& engine) {
  std::optional<std::string> arguments;
  engine.messenger().Send("test.args", nullptr, 0, [&](const uint8_t* bytes, size_t size) {
    const Bytes copy = CopyBytes(bytes, size);
    arguments = std::string(copy.begin(), copy.end());
  });
  // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
  // void.
  EXPECT_TRUE(PumpMessagesUntil([&] { return arguments.has_value(); }));
  // The fallback differs from "", which is the valid result when no arguments were passed.
  return arguments.value_or("<none>");
}

class RunningViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(engine_.controller().GetView(), nullptr); }

  RunningEngine engine_;
};

TEST_F(RunningViewControllerTest, ViewHasChildWindow) {
  EXPECT_NE(engine_.controller().GetView()->GetHWND(), nullptr);
}

TEST_F(RunningViewControllerTest, NoArgumentsReachModuleAsNone) {
  EXPECT_EQ(ModuleArguments(engine_), "");
}

TEST(FlutterViewControllerArgumentsTest, ArgumentsReachModuleInOrder) {
  ProjectDescription project = ChannelTestProject();
  // Covers order, an argument with a space that must not be split, and UTF-8 bytes beyond ASCII.
  // The letter t ends the hex escape before it, as it is not a hex digit.
  project.entry_point_arguments = {"--first", "with space", "\xC3\xA9t\xC3\xA9"};
  RunningEngine engine(project);
  ASSERT_NE(engine.controller().GetView(), nullptr);
  // The module ends each argument with a newline, so three arguments give three lines and none
  // give an empty string.
  EXPECT_EQ(ModuleArguments(engine), "--first\nwith space\n\xC3\xA9t\xC3\xA9\n");
}

TEST_F(RunningViewControllerTest, OnlyLatestNextFrameCallbackRunsOnce) {
  FlutterEngine* engine = engine_.controller().GetEngine();
  int first_calls = 0;
  int second_calls = 0;
  engine->SetNextFrameCallback([&] { ++first_calls; });
  // Replaces the pending callback before any frame has been asked for here.
  engine->SetNextFrameCallback([&] { ++second_calls; });

  engine_.controller().ForceRedraw();
  ASSERT_TRUE(PumpMessagesUntil([&] { return second_calls > 0; }));
  // Asks for another frame after the callback has run: second_calls must stay at 1, since a
  // callback serves one frame only.
  engine_.controller().ForceRedraw();
  PumpMessagesFor(std::chrono::milliseconds(20));

  EXPECT_EQ(first_calls, 0);
  EXPECT_EQ(second_calls, 1);
}

TEST_F(RunningViewControllerTest, UnconsumedWindowMessageYieldsNoResult) {
  HWND view_window = engine_.controller().GetView()->GetHWND();
  // A message from the application-private range, which the engine is expected to leave alone; the
  // result must be absent, not 0.
  EXPECT_EQ(engine_.controller().HandleTopLevelWindowProc(view_window, WM_APP + 7, 1, 2),
            std::nullopt);
}

TEST_F(RunningViewControllerTest, ReloadSystemFontsReachesModule) {
  bool fonts_changed = false;
  // The module reports the font change by sending on this channel, so the handler has to be in
  // place before the reload.
  engine_.messenger().SetMessageHandler("test.fonts_changed",
                                        [&](const uint8_t*, size_t, BinaryReply reply) {
                                          fonts_changed = true;
                                          reply(nullptr, 0);
                                        });
  engine_.controller().GetEngine()->ReloadSystemFonts();
  EXPECT_TRUE(PumpMessagesUntil([&] { return fonts_changed; }));
}

}  // namespace
}  // namespace testing
}  // namespace flutter
