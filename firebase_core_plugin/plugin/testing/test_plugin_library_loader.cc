// Linked into the test executable, which knows where the build put the test plugin library.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "firebase_core_plugin/plugin/testing/test_plugin_library.h"

namespace firebase_core_windows::testing {

// A null result means a non-fatal test failure has already been recorded, so callers must check it
// before calling through it.
TestPluginRegisterFunction LoadTestPluginLibrary() {
  // Initialised once per process, on the first call: a failed load is not retried, though each
  // later call reports it again. Nothing here frees the library, so the returned function stays
  // callable.
  static const HMODULE library = [] {
    const std::string path = TEST_PLUGIN_LIBRARY_PATH;
    return LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
  }();
  if (!library) {
    ADD_FAILURE() << "cannot load " << TEST_PLUGIN_LIBRARY_PATH
                  << " (build the target firebase_core_plugin_test_plugin)";
    return nullptr;
  }
  const auto function = reinterpret_cast<TestPluginRegisterFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, kTestPluginRegisterFunction)));
  if (!function) ADD_FAILURE() << kTestPluginRegisterFunction << " not found";
  return function;
}

}  // namespace firebase_core_windows::testing
