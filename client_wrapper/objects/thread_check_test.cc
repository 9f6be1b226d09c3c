// A debug build stops on a call to a client-layer object from a thread other than the platform
// thread that made it; release builds check nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "client_wrapper/objects/plugin_registrar_manager.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

TEST(ClientThreadCheckTest, PlatformThreadCallsFromAnotherThreadStopADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check no threads";
#else
  // The engine runs threads of its own: the child process starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each case takes what it needs on the platform thread and gives the call to make off it.
  using OffThreadCall = std::function<void()>;
  struct Case {
    const char* name;
    OffThreadCall (*prepare)(RunningEngine& running);
  };
  const Case cases[] = {
      {"messenger: handler",
       [](RunningEngine& running) -> OffThreadCall {
         return [messenger = &running.messenger()] {
           messenger->SetMessageHandler("test.channel", nullptr);
         };
       }},
      {"messenger: send",
       [](RunningEngine& running) -> OffThreadCall {
         return [messenger = &running.messenger()] {
           messenger->Send("test.channel", nullptr, 0, nullptr);
         };
       }},
      {"engine: registrar",
       [](RunningEngine& running) -> OffThreadCall {
         return
             [engine = running.controller().GetEngine()] { engine->GetPluginRegistrar("plugin"); };
       }},
      {"view controller: redraw",
       [](RunningEngine& running) -> OffThreadCall {
         return [controller = &running.controller()] { controller->ForceRedraw(); };
       }},
      {"plugin registrar: plugin",
       [](RunningEngine& running) -> OffThreadCall {
         PluginRegistrarWindows* registrar = PluginRegistrarManager::GetInstance().GetRegistrar(
             running.controller().GetEngine()->GetPluginRegistrar("plugin"));
         return [registrar] { registrar->AddPlugin(nullptr); };
       }},
      {"plugin registrar manager",
       [](RunningEngine& running) -> OffThreadCall {
         FlutterDesktopPluginRegistrarRef registrar =
             running.controller().GetEngine()->GetPluginRegistrar("plugin");
         PluginRegistrarManager::GetInstance();  // Made, and so owned, here.
         return [registrar] { PluginRegistrarManager::GetInstance().GetRegistrar(registrar); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          RunningEngine running;
          std::thread(c.prepare(running)).join();
        },
        "ThreadChecker: called on a thread other than the one that owns the state");
  }
#endif
}

}  // namespace
}  // namespace testing
}  // namespace flutter
