// A debug build stops on a call that belongs to the engine's platform thread (the thread that
// created the engine) made from another thread; release builds check nothing.

#include <flutter_windows.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/testing/off_thread_death.h"
#include "engine/testing/running_engine.h"

namespace {

using engine_testing::RunningEngine;
using OffThreadCall = std::function<void()>;

// Each row pairs a label with a function that works in two steps: the outer lambda takes the
// handle it needs from the running engine, and the closure it returns makes just the one call
// under test.
TEST(EngineThreadCheckTest, PlatformThreadCallsFromAnotherThreadStopADebugBuild) {
  const tavrolin::OffThreadCase<RunningEngine> cases[] = {
      {"engine: registrar",
       [](RunningEngine& running) -> OffThreadCall {
         // The closure holds its own copy of the handle, not a reference to `running`. The copy
         // does not keep the engine alive, so the engine must outlive the call.
         return [engine = running.engine()] {
           FlutterDesktopEngineGetPluginRegistrar(engine, "plugin");
         };
       }},
      {"engine: next-frame callback",
       [](RunningEngine& running) -> OffThreadCall {
         return [engine = running.engine()] {
           // The callback does nothing but is not null, because null would clear a pending
           // callback instead of setting one.
           FlutterDesktopEngineSetNextFrameCallback(
               engine, [](void*) {}, nullptr);
         };
       }},
      {"engine: font reload",
       [](RunningEngine& running) -> OffThreadCall {
         return [engine = running.engine()] { FlutterDesktopEngineReloadSystemFonts(engine); };
       }},
      {"view controller: redraw",
       [](RunningEngine& running) -> OffThreadCall {
         return [controller = running.controller()] {
           FlutterDesktopViewControllerForceRedraw(controller);
         };
       }},
      {"view controller: destruction",
       [](RunningEngine& running) -> OffThreadCall {
         return [controller = running.controller()] {
           FlutterDesktopViewControllerDestroy(controller);
         };
       }},
      {"view: window",
       [](RunningEngine& running) -> OffThreadCall {
         // The view is fetched in the capture, when the outer lambda runs. GetView belongs to the
         // platform thread too, so inside the closure it would come before GetHWND as a second
         // call on the wrong thread.
         return [view = FlutterDesktopViewControllerGetView(running.controller())] {
           FlutterDesktopViewGetHWND(view);
         };
       }},
  };
  tavrolin::ExpectOffThreadCallsStop(cases);
}

}  // namespace
