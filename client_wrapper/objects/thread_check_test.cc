// A debug build stops on a call to a client-layer object from a thread other than the platform
// thread that made it; release builds check nothing.

#include <gtest/gtest.h>

#include <functional>

#include "base/testing/off_thread_death.h"
#include "client_wrapper/objects/plugin_registrar_manager.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

using OffThreadCall = std::function<void()>;

TEST(ClientThreadCheckTest, PlatformThreadCallsFromAnotherThreadStopADebugBuild) {
  const tavrolin::OffThreadCase<RunningEngine> cases[] = {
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
  tavrolin::ExpectOffThreadCallsStop(cases);
}

}  // namespace
}  // namespace testing
}  // namespace flutter
