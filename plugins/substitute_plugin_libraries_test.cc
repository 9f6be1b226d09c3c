// The eleven plugin libraries as the host sees them: linked at load time, each entered only
// through its one exported registration function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_wrapper/objects/testing/engine_test_support.h"
#include "plugins/substitute_plugin.h"
#include "plugins/substitute_plugins.h"
#include "plugins/testing/library_exports.h"

namespace plugins {
namespace {

using flutter::testing::Bytes;
using flutter::testing::RunningEngine;

struct PluginLibrary {
  const char* registrar_name;
  const char* function_name;
  void (*function)(FlutterDesktopPluginRegistrarRef);
  const char* file_name;  // without prefix and suffix
};

#define PLUGIN_LIBRARY(name, file) \
  PluginLibrary { #name, #name "RegisterWithRegistrar", name##RegisterWithRegistrar, file }

// A library's file name is lib<name>.so on Linux and <name>.dll on Windows, as the
// application's plugin table names it.
#ifdef _WIN32
constexpr char kLibraryPrefix[] = "";
constexpr char kLibrarySuffix[] = ".dll";
#else
constexpr char kLibraryPrefix[] = "lib";
constexpr char kLibrarySuffix[] = ".so";
#endif

const PluginLibrary kLibraries[] = {
    PLUGIN_LIBRARY(AudioplayersWindowsPlugin, "audioplayers_windows_plugin"),
    PLUGIN_LIBRARY(FileSelectorWindows, "file_selector_windows_plugin"),
    PLUGIN_LIBRARY(FlutterInappwebviewWindowsPluginCApi, "flutter_inappwebview_windows_plugin"),
    PLUGIN_LIBRARY(FlutterSecureStorageWindowsPlugin, "flutter_secure_storage_windows_plugin"),
    PLUGIN_LIBRARY(GalPluginCApi, "gal_plugin"),
    PLUGIN_LIBRARY(PermissionHandlerWindowsPlugin, "permission_handler_windows_plugin"),
    PLUGIN_LIBRARY(PrintBluetoothThermalPluginCApi, "print_bluetooth_thermal_plugin"),
    PLUGIN_LIBRARY(PrintingPlugin, "printing_plugin"),
    PLUGIN_LIBRARY(SharePlusWindowsPluginCApi, "share_plus_plugin"),
    PLUGIN_LIBRARY(UrlLauncherWindows, "url_launcher_windows_plugin"),
    PLUGIN_LIBRARY(WindowsPrinterPluginCApi, "windows_printer_plugin"),
};

TEST(SubstitutePluginLibrariesTest, EachExportsOnlyItsRegistrationFunction) {
  for (const PluginLibrary& library : kLibraries) {
    SCOPED_TRACE(library.registrar_name);
    const plugins_testing::LibraryExports exports =
        plugins_testing::ExportsOfLibraryHolding(reinterpret_cast<const void*>(library.function));
    EXPECT_EQ(exports.file_name, std::string(kLibraryPrefix) + library.file_name + kLibrarySuffix);
    EXPECT_EQ(exports.names, std::vector<std::string>{library.function_name});
  }
}

TEST(SubstitutePluginLibrariesTest, EachAnswersOnItsOwnChannelInTheRealEngine) {
  RunningEngine engine;
  ASSERT_NE(engine.controller().GetView(), nullptr);
  for (const PluginLibrary& library : kLibraries) {
    library.function(engine.controller().GetEngine()->GetPluginRegistrar(library.registrar_name));
  }
  for (const PluginLibrary& library : kLibraries) {
    engine.RelayFromModule(SubstituteChannelName(library.registrar_name), Bytes{0x00});
  }
  ASSERT_TRUE(engine.WaitForRelayedReplies(std::size(kLibraries)));
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    EXPECT_EQ(engine.relayed_replies()[i], SubstituteReply(kLibraries[i].registrar_name));
  }
}

}  // namespace
}  // namespace plugins
