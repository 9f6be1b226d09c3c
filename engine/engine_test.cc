// Engine lifetime, module loading, view, frames, registrars and textures, through the engine's C
// interface with the test module (engine/testing/test_app_module.cc).

#include <flutter_windows.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/testing/monitor_dpi.h"
#include "engine/testing/running_engine.h"

namespace {

using engine_testing::ChannelRecorder;
using engine_testing::EngineOptions;
using engine_testing::PumpPending;
using engine_testing::PumpUntil;
using engine_testing::RunningEngine;
using engine_testing::WithArguments;
using ::testing::HasSubstr;

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH];
  std::wstring executable(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return executable.substr(0, executable.find_last_of(L'/') + 1);
}

// Runs the module until it has run its entry-point commands, then shuts it down; returns what
// it logged.
std::string RunAndShutDown(const EngineOptions& options) {
  // Capturing starts before the engine and ends after the inner block, so that the text holds the
  // entry's output as well as the shutdown event.
  testing::internal::CaptureStdout();
  {
    RunningEngine running(options);
    EXPECT_NE(running.controller(), nullptr);
    if (running.controller() != nullptr) {
      // The recorder has to listen before the command goes out. The module handles the command
      // only after its entry has returned, so the message on test/started shows that the
      // entry-point commands are done.
      ChannelRecorder started(running.messenger(), "test/started");
      const std::string command = "send test/started now";
      FlutterDesktopMessengerSend(running.messenger(), "test/command",
                                  reinterpret_cast<const uint8_t*>(command.data()), command.size());
      EXPECT_TRUE(started.WaitForMessages(1));
    }
  }
  return testing::internal::GetCapturedStdout();
}

// An empty entry point selects TavrolinAppMain. The relative paths are written once with a
// backslash and once with a slash, and both must find the module.
TEST(EngineModuleTest, ModuleIsFoundByRelativeOrAbsolutePathAndGetsItsArguments) {
  struct Case {
    std::wstring path;
    std::string entry_point;
    std::string expected_entry;
  };
  const Case cases[] = {
      {L"data\\app.so", "", "entry TavrolinAppMain: 2 args"},
      {L"data/app.so", "AlternateEntry", "entry AlternateEntry: 2 args"},
      {ExecutableFolder() + L"data/app.so", "", "entry TavrolinAppMain: 2 args"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_entry);
    EngineOptions options = WithArguments({"log hello from the module", "second"});
    options.aot_library_path = c.path;
    options.entry_point = c.entry_point;
    const std::string output = RunAndShutDown(options);
    // Checked as one piece of text to fix the order: the entry first, then both arguments, and
    // only then the output of the first command.
    EXPECT_THAT(output, HasSubstr(c.expected_entry + "\narg: log hello from the module\n"
                                                     "arg: second\nhello from the module\n"));
    EXPECT_THAT(output, HasSubstr("event: shutdown\n"));
  }
}

// Covers the ways loading can fail: no such file, no path, a file that is not a module, and a
// module without the wanted entry. Each must give no controller and a message on the standard
// error stream.
TEST(EngineModuleTest, MissingOrBrokenModuleMakesViewControllerCreationFail) {
#ifdef _WIN32
  // The path and the reason come from the system, so their form differs between Windows and other
  // systems.
  const std::string kMissingModuleError = "data\\missing.so\": ";
  const std::string kMissingModuleReason = " (error 126).\n";
#else
  const std::string kMissingModuleError = "/data/missing.so\": ";
  const std::string kMissingModuleReason = ": No such file or directory.\n";
#endif
  struct Case {
    std::wstring path;
    std::string entry_point;
    std::string expected_error;
  };
  const Case cases[] = {
      // The path as the system writes it, then the system's reason.
      {L"data\\missing.so", "", kMissingModuleError},
      {L"", "", "Failed to load the application module \""},
      {L"data\\not_a_module.so", "", "Failed to load the application module \""},
      {L"data\\app.so", "NoSuchEntry", "has no entry function \"NoSuchEntry\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_error);
    EngineOptions options;
    options.aot_library_path = c.path;
    options.entry_point = c.entry_point;
    // Has to come before the engine runs, as the message is written while RunningEngine is being
    // constructed.
    testing::internal::CaptureStderr();
    RunningEngine running(options);
    EXPECT_EQ(running.controller(), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr(c.expected_error));
    // Only the missing file has a reason known in advance; for the other cases the start or the
    // end of the message has to do.
    if (c.expected_error == kMissingModuleError) {
      EXPECT_THAT(errors, HasSubstr(kMissingModuleReason));
    }
  }
  EXPECT_EQ(FlutterDesktopViewControllerCreate(10, 10, nullptr), nullptr);
}

TEST(EngineTest, ViewIsAChildWindowOfTheRequestedSize) {
  RunningEngine running;
  FlutterDesktopViewRef view = FlutterDesktopViewControllerGetView(running.controller());
  HWND window = FlutterDesktopViewGetHWND(view);
  ASSERT_TRUE(IsWindow(window));
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD, 0);
  FlutterDesktopPluginRegistrarRef registrar =
      FlutterDesktopEngineGetPluginRegistrar(running.engine(), "Plugin");
  // A plugin must reach the same view object as the controller, since both ask the one engine.
  EXPECT_EQ(FlutterDesktopPluginRegistrarGetView(registrar), view);
  // Destroyed by hand so that the window can be checked afterwards: it has to go together with the
  // engine's view.
  running.Destroy();
  EXPECT_FALSE(IsWindow(window));
}

// Serves as next-frame callback and as unregistration callback, which have the same signature. The
// counter has to live until the callback has run or the engine is gone.
void CountCall(void* user_data) { ++*static_cast<int*>(user_data); }

// Options for a module that asks for a frame at its entry.
EngineOptions DrawingModule() { return WithArguments({"frame"}); }

// Waits until the frame the module asked for at its entry has been drawn; from then on
// ForceRedraw draws.
void WaitForFirstFrame(const RunningEngine& running) {
  // A local counter will do, because the engine forgets the callback once it has run it. An ASSERT
  // in a helper only leaves the helper, so a failure here is reported but the calling test goes
  // on.
  int frames = 0;
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &frames);
  ASSERT_TRUE(PumpUntil([&frames] { return frames == 1; }));
}

TEST(EngineTest, NextFrameCallbackRunsOnceAfterTheNextFrame) {
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  int first = 0;
  int second = 0;
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &first);
  // Replaces the callback set just before, which must then never run.
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &second);
  // No frame has been drawn since the callback was set, so running the queued tasks must not set
  // it off.
  PumpPending();
  EXPECT_EQ(second, 0);

  FlutterDesktopViewControllerForceRedraw(running.controller());
  ASSERT_TRUE(PumpUntil([&second] { return second == 1; }));
  // A further frame after the callback has run: it was used up, so the count has to stay at 1.
  FlutterDesktopViewControllerForceRedraw(running.controller());
  PumpPending();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The redraw queues its callback task before the callback is set. If the first frame was number 1,
// the redraw is number 2 and the callback notes 2, so the task of frame 2 passes it over and that
// of frame 3 runs it.
TEST(EngineTest, NextFrameCallbackSetAfterAFrameWaitsForALaterFrame) {
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  int calls = 0;
  FlutterDesktopViewControllerForceRedraw(running.controller());
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &calls);
  PumpPending();
  EXPECT_EQ(calls, 0);

  FlutterDesktopViewControllerForceRedraw(running.controller());
  EXPECT_TRUE(PumpUntil([&calls] { return calls == 1; }));
}

// The two commands reach the engine in different ways, one asking for a frame of the current
// content and the other bringing new content. Either must count as a frame and allow the callback.
TEST(EngineTest, FrameRequestedOrSubmittedByTheModuleRunsTheNextFrameCallback) {
  for (const char* command : {"frame", "draw 102030 text"}) {
    SCOPED_TRACE(command);
    RunningEngine running;
    int frames = 0;
    FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &frames);
    // The answer comes from the module's thread and the frame is queued for the platform thread,
    // so the test still has to pump after "ok".
    EXPECT_EQ(running.RunCommand(command), "ok");
    EXPECT_TRUE(PumpUntil([&frames] { return frames == 1; }));
  }
}

// The platform side's redraw before the module has drawn anything is not a frame: a window
// waiting for the first frame stays hidden while the module has nothing to show.
TEST(EngineTest, ForceRedrawDrawsNothingUntilTheModuleHasDrawn) {
  RunningEngine running;
  int frames = 0;
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &frames);
  FlutterDesktopViewControllerForceRedraw(running.controller());
  // The answer proves that the module's entry has run. Being started is not enough, though: the
  // redraw after it must still draw nothing.
  EXPECT_EQ(running.RunCommand("log entered"), "ok");
  FlutterDesktopViewControllerForceRedraw(running.controller());
  PumpPending();
  EXPECT_EQ(frames, 0);

  EXPECT_EQ(running.RunCommand("frame"), "ok");
  ASSERT_TRUE(PumpUntil([&frames] { return frames == 1; }));
  // Set again because the first frame used the callback up. With a frame from the module behind
  // it, ForceRedraw now draws and the count goes from 1 to 2.
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &CountCall, &frames);
  FlutterDesktopViewControllerForceRedraw(running.controller());
  EXPECT_TRUE(PumpUntil([&frames] { return frames == 2; }));
}

// The top-level window of these tests shuts the engine down when it is destroyed, as the host's
// window does.
RunningEngine* engine_of_top_level = nullptr;

// WM_DESTROY reaches a window before its child windows are destroyed, so the engine is shut down
// while its view still exists. The pointer is null when no test has an engine to shut down.
LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY && engine_of_top_level != nullptr) engine_of_top_level->Destroy();
  return DefWindowProcW(window, message, wparam, lparam);
}

// Follows a close request all the way: the module's command, a platform task that posts WM_CLOSE,
// the default handling that destroys the window, and TopLevelProc, which shuts the engine down.
TEST(EngineTest, ModuleClosesTheTopLevelWindowHoldingTheView) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &TopLevelProc;
  window_class.lpszClassName = L"EngineTestTopLevel";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  HWND top_level = CreateWindowExW(0, L"EngineTestTopLevel", L"Top", WS_OVERLAPPEDWINDOW, 0, 0,
                                   1000, 700, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top_level, nullptr);
  {
    RunningEngine running(WithArguments({"close"}));
    engine_of_top_level = &running;
    HWND view =
        FlutterDesktopViewGetHWND(FlutterDesktopViewControllerGetView(running.controller()));
    // Must come before any pumping, because the engine looks for the top-level window only when
    // the close request runs as a task.
    SetParent(view, top_level);
    EXPECT_TRUE(PumpUntil([top_level] { return !IsWindow(top_level); }));
    // The controller is already gone here, which shows that the engine was shut down by the window
    // and not by the end of this block.
    EXPECT_EQ(running.controller(), nullptr);
    EXPECT_FALSE(IsWindow(view));
    // Cleared while the engine object still exists, so that no later WM_DESTROY can reach a
    // pointer to a dead local.
    engine_of_top_level = nullptr;
  }
  // A window class can be unregistered only when none of its windows is left, so this also
  // confirms that the top-level window is gone.
  EXPECT_TRUE(UnregisterClassW(L"EngineTestTopLevel", nullptr));
}

// The last exit code the module gives counts, one given while the engine shuts down (from a
// reply callback, from the shut-down event) included.
TEST(EngineTest, DestroyGivesTheLastExitCodeAlsoOneGivenDuringTheShutDown) {
  const struct {
    const char* name;
    std::vector<std::string> commands;
    bool holds_a_message;  // on "native/hold", until the shut-down answers it
    int exit_code;
  } cases[] = {
      {"none given", {}, false, 0},
      {"given with a close request", {"close-with 4"}, false, 4},
      {"given in a reply callback at shut-down", {"close-with-on-reply native/hold 6"}, true, 6},
      {"given at the shut-down event", {"close-with 4", "close-with-at-shutdown 8"}, false, 8},
      {"shut-down event after the reply",
       {"close-with-at-shutdown 9", "close-with-on-reply native/hold 6"},
       true,
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    RunningEngine running;
    // Holds the message unanswered, so that the engine answers it while it shuts down.
    ChannelRecorder held(running.messenger(), "native/hold");
    for (const std::string& command : c.commands) ASSERT_EQ(running.RunCommand(command), "ok");
    if (c.holds_a_message) {
      ASSERT_TRUE(held.WaitForMessages(1));
    }
    PumpPending();
    EXPECT_EQ(running.Destroy(), c.exit_code);
    testing::internal::GetCapturedStdout();
  }
}

// The engine is shut down right after the request, so the event must reach the module even if it
// is still waiting in the UI thread's queue by then.
TEST(EngineTest, FontReloadIsPassedOnToTheModule) {
  testing::internal::CaptureStdout();
  {
    RunningEngine running;
    FlutterDesktopEngineReloadSystemFonts(running.engine());
  }
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("event: fonts changed\n"));
}

// Destruction handlers get only the registrar and no user data, so the order of the calls is kept
// in one static list. Each test that uses it has to clear it first.
struct DestroyedRegistrars {
  static std::vector<FlutterDesktopPluginRegistrarRef>& list() {
    static std::vector<FlutterDesktopPluginRegistrarRef> destroyed;
    return destroyed;
  }
  // Keeps the bare pointer, which dangles once the engine is gone: compare it, but never follow
  // it.
  static void OnDestroyed(FlutterDesktopPluginRegistrarRef registrar) {
    list().push_back(registrar);
  }
};

TEST(EngineTest, RegistrarsAreOnePerNameAndAllAreDestroyedAtShutDown) {
  DestroyedRegistrars::list().clear();
  RunningEngine running;
  FlutterDesktopPluginRegistrarRef first =
      FlutterDesktopEngineGetPluginRegistrar(running.engine(), "First");
  FlutterDesktopPluginRegistrarRef second =
      FlutterDesktopEngineGetPluginRegistrar(running.engine(), "Second");
  FlutterDesktopPluginRegistrarRef unhandled =
      FlutterDesktopEngineGetPluginRegistrar(running.engine(), "Unhandled");
  // The same name has to give the same handle, even after other registrars were added.
  EXPECT_EQ(FlutterDesktopEngineGetPluginRegistrar(running.engine(), "First"), first);
  EXPECT_NE(first, second);
  EXPECT_NE(unhandled, nullptr);
  EXPECT_EQ(FlutterDesktopPluginRegistrarGetMessenger(first), running.messenger());
  EXPECT_EQ(FlutterDesktopRegistrarGetTextureRegistrar(first),
            FlutterDesktopRegistrarGetTextureRegistrar(second));
  FlutterDesktopPluginRegistrarSetDestructionHandler(first, &DestroyedRegistrars::OnDestroyed);
  FlutterDesktopPluginRegistrarSetDestructionHandler(second, &DestroyedRegistrars::OnDestroyed);

  running.Destroy();
  // The second registrar comes before the first because destruction runs from the newest back. The
  // one without a handler is destroyed too, but leaves no trace in the list.
  EXPECT_EQ(DestroyedRegistrars::list(),
            (std::vector<FlutterDesktopPluginRegistrarRef>{second, first}));
}

// Without Run there is no view, no module and no UI thread, so this takes the path of the
// destructor that has none of them to stop.
TEST(EngineTest, EngineNeverRunIsDestroyedWithItsRegistrars) {
  DestroyedRegistrars::list().clear();
  // Holds the argument array for the properties, so it is kept alive until the engine has been
  // created.
  std::vector<const char*> argv;
  const EngineOptions options;
  const FlutterDesktopEngineProperties properties = engine_testing::MakeProperties(options, &argv);
  FlutterDesktopEngineRef engine = FlutterDesktopEngineCreate(&properties);
  ASSERT_NE(engine, nullptr);
  FlutterDesktopPluginRegistrarRef registrar =
      FlutterDesktopEngineGetPluginRegistrar(engine, "Plugin");
  FlutterDesktopPluginRegistrarSetDestructionHandler(registrar, &DestroyedRegistrars::OnDestroyed);
  EXPECT_EQ(FlutterDesktopPluginRegistrarGetView(registrar), nullptr);
  // Sending fails at once, as no module is there to take the message.
  EXPECT_FALSE(FlutterDesktopMessengerSend(FlutterDesktopEngineGetMessenger(engine), "test/echo",
                                           nullptr, 0));

  // Destroyed directly, because no view controller took the engine over.
  EXPECT_TRUE(FlutterDesktopEngineDestroy(engine));
  EXPECT_EQ(DestroyedRegistrars::list(), std::vector<FlutterDesktopPluginRegistrarRef>{registrar});
  EXPECT_FALSE(FlutterDesktopEngineDestroy(nullptr));
  EXPECT_EQ(FlutterDesktopEngineCreate(nullptr), nullptr);
}

// A pixel-buffer texture that counts what the engine does with it.
struct CountingTexture {
  uint8_t pixel[4] = {1, 2, 3, 4};
  // The buffer points to this object's own pixel and passes the object as user data, so a copy
  // would still count on the original. Keep each texture where it was made.
  FlutterDesktopPixelBuffer buffer{pixel, 1, 1, &CountingTexture::OnRelease, this};
  size_t fetches = 0;
  size_t fetched_width = 0;
  size_t releases = 0;
  int unregistered = 0;
  DWORD unregistered_on = 0;

  // Returns a member, so the pixels stay valid after the call until the engine has released them.
  // The width offered by the engine is kept to be compared with the view's.
  static const FlutterDesktopPixelBuffer* OnFetch(size_t width, size_t, void* user_data) {
    auto* texture = static_cast<CountingTexture*>(user_data);
    ++texture->fetches;
    texture->fetched_width = width;
    return &texture->buffer;
  }
  static void OnRelease(void* user_data) { ++static_cast<CountingTexture*>(user_data)->releases; }
  static void OnUnregistered(void* user_data) {
    auto* texture = static_cast<CountingTexture*>(user_data);
    ++texture->unregistered;
    // Noted so that the test can check that the callback runs on the platform thread.
    texture->unregistered_on = GetCurrentThreadId();
  }

  // The record that registers this texture.
  FlutterDesktopTextureInfo Info() {
    // The record refers to this object through its user data, so the texture has to outlive its
    // registration.
    FlutterDesktopTextureInfo info{};
    info.type = kFlutterDesktopPixelBufferTexture;
    info.pixel_buffer_config.callback = &CountingTexture::OnFetch;
    info.pixel_buffer_config.user_data = this;
    return info;
  }
};

// The texture registrar of a plugin of `running`.
FlutterDesktopTextureRegistrarRef PluginTextures(const RunningEngine& running) {
  // It does not matter which plugin asks: every registrar leads to the engine's one texture
  // registrar.
  return FlutterDesktopRegistrarGetTextureRegistrar(
      FlutterDesktopEngineGetPluginRegistrar(running.engine(), "Plugin"));
}

TEST(EngineTest, TexturesAreFetchedAfterFrameAvailableAndUnregisteredOnThePlatformThread) {
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  FlutterDesktopTextureRegistrarRef textures = PluginTextures(running);
  CountingTexture texture;
  const FlutterDesktopTextureInfo info = texture.Info();
  const int64_t id = FlutterDesktopTextureRegistrarRegisterExternalTexture(textures, &info);
  ASSERT_GT(id, 0);
  // Registering the same record again makes a second texture with an id of its own. It is never
  // marked as having a frame, so it adds nothing to the fetch count below.
  EXPECT_NE(FlutterDesktopTextureRegistrarRegisterExternalTexture(textures, &info), id);
  EXPECT_EQ(FlutterDesktopTextureRegistrarRegisterExternalTexture(textures, nullptr), -1);
  FlutterDesktopTextureInfo unknown = info;
  const int unknown_kind = 7;  // As a C caller could write it.
  // The bytes are copied in because the enumeration has no such value to assign. Registration must
  // refuse a kind it does not know with -1.
  std::memcpy(&unknown.type, &unknown_kind, sizeof(unknown_kind));
  EXPECT_EQ(FlutterDesktopTextureRegistrarRegisterExternalTexture(textures, &unknown), -1);

  FlutterDesktopViewControllerForceRedraw(running.controller());
  // Drawing alone does not fetch: no new frame was announced for the texture yet.
  EXPECT_EQ(texture.fetches, 0u);
  EXPECT_TRUE(FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(textures, id));
  EXPECT_FALSE(FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(textures, 999));
  // ForceRedraw fetches before it returns, so the counts can be checked without pumping. One
  // announced frame gives one fetch, at the view's width of 800, and one release.
  FlutterDesktopViewControllerForceRedraw(running.controller());
  EXPECT_EQ(texture.fetches, 1u);
  EXPECT_EQ(texture.fetched_width, 800u);
  EXPECT_EQ(texture.releases, 1u);

  FlutterDesktopTextureRegistrarUnregisterExternalTexture(
      textures, id, &CountingTexture::OnUnregistered, &texture);
  // The callback must not run inside the unregister call itself; it is queued and comes with the
  // pumping below.
  EXPECT_EQ(texture.unregistered, 0);
  ASSERT_TRUE(PumpUntil([&texture] { return texture.unregistered == 1; }));
  EXPECT_EQ(texture.unregistered_on, GetCurrentThreadId());
  // The id is dead as soon as it is unregistered, so marking it fails like marking an id that
  // never existed.
  EXPECT_FALSE(FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(textures, id));
  // Unknown ids still get their callback, so the caller can always free the texture.
  FlutterDesktopTextureRegistrarUnregisterExternalTexture(
      textures, id, &CountingTexture::OnUnregistered, &texture);
  ASSERT_TRUE(PumpUntil([&texture] { return texture.unregistered == 2; }));
}

void DestroyEngine(void* running) { static_cast<RunningEngine*>(running)->Destroy(); }

// The engine shut down from inside one of its platform tasks (here a next-frame callback) still
// runs the tasks queued behind it: a texture's unregistration callback.
TEST(EngineTest, ShutDownFromAPlatformTaskRunsTheTasksQueuedBehindIt) {
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  FlutterDesktopTextureRegistrarRef textures = PluginTextures(running);
  CountingTexture texture;
  const FlutterDesktopTextureInfo info = texture.Info();
  const int64_t id = FlutterDesktopTextureRegistrarRegisterExternalTexture(textures, &info);
  // The engine is destroyed by a callback that it is itself running, so its task code must not
  // touch the engine once the callback returns.
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &DestroyEngine, &running);

  // Both queued before the platform thread runs either, so they make one batch.
  FlutterDesktopViewControllerForceRedraw(running.controller());
  FlutterDesktopTextureRegistrarUnregisterExternalTexture(
      textures, id, &CountingTexture::OnUnregistered, &texture);
  ASSERT_TRUE(PumpUntil([&running] { return running.controller() == nullptr; }));
  // No more pumping after the engine is gone: the engine's destructor must have run the queued
  // callback itself, exactly once.
  EXPECT_EQ(texture.unregistered, 1);
}

// A platform task may run a message loop of its own (a modal dialog does) and wait there for
// the module, while tasks queued behind it are still to run.
TEST(EngineTest, PlatformTaskRunningAMessageLoopGetsTheModulesAnswer) {
  // Stands for a plugin that asks the module something from within a platform task and pumps
  // messages until the answer is there.
  struct Waiter {
    RunningEngine* running;
    std::vector<std::string> replies;
    static void OnReply(const uint8_t* data, size_t size, void* user_data) {
      // The reply is bytes with a size and no terminator, so the string is built from both.
      static_cast<Waiter*>(user_data)->replies.emplace_back(reinterpret_cast<const char*>(data),
                                                            size);
    }
    static void AskAndWait(void* user_data) {
      auto* waiter = static_cast<Waiter*>(user_data);
      const std::string question = "question";
      FlutterDesktopMessengerSendWithReply(waiter->running->messenger(), "test/echo",
                                           reinterpret_cast<const uint8_t*>(question.data()),
                                           question.size(), &Waiter::OnReply, waiter);
      // This pumping takes place inside a task that is still running. If the runner held back new
      // tasks until the current one ended, the answer could not come in and the wait would fail.
      PumpUntil([waiter] { return !waiter->replies.empty(); });
    }
  };
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  Waiter waiter{&running, {}};
  int unregistered = 0;
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &Waiter::AskAndWait, &waiter);
  FlutterDesktopViewControllerForceRedraw(running.controller());
  // Queued behind the waiting task. No texture was registered here, but an unknown id gets its
  // callback too, so it serves as a plain marker for a later task.
  FlutterDesktopTextureRegistrarUnregisterExternalTexture(PluginTextures(running), 1, &CountCall,
                                                          &unregistered);
  ASSERT_TRUE(PumpUntil([&unregistered] { return unregistered == 1; }));
  // Exactly one echo, so the nested loop neither lost the answer nor delivered it twice.
  EXPECT_EQ(waiter.replies, std::vector<std::string>{"question"});
}

// A platform task that runs a message loop of its own (a menu, a message box, the window being
// moved) waits there for a task queued behind it: that task runs inside the loop.
TEST(EngineTest, PlatformTasksBehindOneRunningAMessageLoopRunInsideIt) {
  struct Waiter {
    int unregistered = 0;
    bool ran_inside = false;
    bool returned = false;
    static void WaitForTheTaskBehind(void* user_data) {
      auto* waiter = static_cast<Waiter*>(user_data);
      waiter->ran_inside = PumpUntil([waiter] { return waiter->unregistered == 1; });
      waiter->returned = true;
    }
  };
  RunningEngine running(DrawingModule());
  WaitForFirstFrame(running);
  Waiter waiter;
  FlutterDesktopEngineSetNextFrameCallback(running.engine(), &Waiter::WaitForTheTaskBehind,
                                           &waiter);
  FlutterDesktopViewControllerForceRedraw(running.controller());
  FlutterDesktopTextureRegistrarUnregisterExternalTexture(PluginTextures(running), 1, &CountCall,
                                                          &waiter.unregistered);
  ASSERT_TRUE(PumpUntil([&waiter] { return waiter.returned; }));
  EXPECT_TRUE(waiter.ran_inside);
}

TEST(EngineTest, MonitorDpiComesFromTheWindowSystem) {
  if (!engine_testing::SetMonitorDpiForTesting(144)) {
    GTEST_SKIP() << "the monitor DPI is the user's display setting here; a test cannot set it";
  }
  // 144 differs from the fallback of 96, so this passes only if the value was really read from the
  // monitor.
  EXPECT_EQ(FlutterDesktopGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, 0)), 144u);
  engine_testing::SetMonitorDpiForTesting(96);
  EXPECT_EQ(FlutterDesktopGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, 0)), 96u);
}

TEST(EngineTest, NoMonitorMeans96Dpi) {
  // Asking for the DPI of a null monitor fails, and the function must then answer 96 and not the 0
  // it started from.
  EXPECT_EQ(FlutterDesktopGetDpiForMonitor(nullptr), 96u);
  FlutterDesktopResyncOutputStreams();
}

TEST(EngineTest, TopLevelWindowMessagesAreLeftToTheHost) {
  RunningEngine running;
  LRESULT result = 0;
  // False tells the host that the message was not handled, so it goes on with its own handling. A
  // font change is used because the engine has a separate function for it, which the host has to
  // call itself.
  EXPECT_FALSE(FlutterDesktopViewControllerHandleTopLevelWindowProc(running.controller(), nullptr,
                                                                    WM_FONTCHANGE, 0, 0, &result));
}

}  // namespace
