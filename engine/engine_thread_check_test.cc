// A debug build stops on a call that belongs to the engine's platform thread (the thread that
// created the engine) made from another thread; release builds check nothing.

#include <flutter_windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/testing/running_engine.h"

namespace {

using engine_testing::RunningEngine;

TEST(EngineThreadCheckTest, PlatformThreadCallsFromAnotherThreadStopADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check no threads";
#else
  // The engine runs threads of its own: the child process starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each case takes what it needs on the platform thread and gives the call to make off it.
  using OffThreadCall = std::function<void()>;
  struct Case {
    const char* name;
    OffThreadCall (*prepare)(const RunningEngine& running);
  };
  const Case cases[] = {
      {"engine: registrar",
       [](const RunningEngine& running) -> OffThreadCall {
         return [engine = running.engine()] {
           FlutterDesktopEngineGetPluginRegistrar(engine, "plugin");
         };
       }},
      {"engine: next-frame callback",
       [](const RunningEngine& running) -> OffThreadCall {
         return [engine = running.engine()] {
           FlutterDesktopEngineSetNextFrameCallback(
               engine, [](void*) {}, nullptr);
         };
       }},
      {"engine: font reload",
       [](const RunningEngine& running) -> OffThreadCall {
         return [engine = running.engine()] { FlutterDesktopEngineReloadSystemFonts(engine); };
       }},
      {"view controller: redraw",
       [](const RunningEngine& running) -> OffThreadCall {
         return [controller = running.controller()] {
           FlutterDesktopViewControllerForceRedraw(controller);
         };
       }},
      {"view controller: destruction",
       [](const RunningEngine& running) -> OffThreadCall {
         return [controller = running.controller()] {
           FlutterDesktopViewControllerDestroy(controller);
         };
       }},
      {"view: window",
       [](const RunningEngine& running) -> OffThreadCall {
         return [view = FlutterDesktopViewControllerGetView(running.controller())] {
           FlutterDesktopViewGetHWND(view);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          const RunningEngine running;
          std::thread(c.prepare(running)).join();
        },
        "ThreadChecker: called on a thread other than the one that owns the state");
  }
#endif
}

}  // namespace
