// A debug build stops on a call to a host window from a thread other than the platform thread
// that made it; release builds check nothing.
#include <gtest/gtest.h>

#include <functional>

#include "base/testing/off_thread_death.h"
#include "host/win32_window.h"

namespace host_testing {
namespace {

using OffThreadCall = std::function<void()>;

TEST(Win32WindowThreadCheckTest, PlatformThreadCallsFromAnotherThreadStopADebugBuild) {
  const tavrolin::OffThreadCase<Win32Window> cases[] = {
      {"creation",
       [](Win32Window& window) -> OffThreadCall {
         return [&window] { window.Create(L"off thread", {10, 10}, {200, 100}); };
       }},
      {"handle",
       [](Win32Window& window) -> OffThreadCall {
         window.Create(L"made here", {10, 10}, {200, 100});
         return [&window] { window.GetHandle(); };
       }},
      {"quit on close",
       [](Win32Window& window) -> OffThreadCall {
         return [&window] { window.SetQuitOnClose(true); };
       }},
  };
  tavrolin::ExpectOffThreadCallsStop(cases);
}

}  // namespace
}  // namespace host_testing
