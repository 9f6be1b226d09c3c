// The eleven plugin libraries as the host sees them: linked at load time, each entered only
// through its one exported registration function.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client_wrapper/testing/engine_test_support.h"
#include "plugins/substitute_plugin.h"
#include "plugins/substitute_plugins.h"

namespace plugins {
namespace {

using flutter::testing::Bytes;
using flutter::testing::RunningEngine;

struct PluginLibrary {
  const char* registrar_name;
  const char* function_name;
  void (*function)(FlutterDesktopPluginRegistrarRef);
  const char* file_name;
};

#define PLUGIN_LIBRARY(name, file) \
  PluginLibrary { #name, #name "RegisterWithRegistrar", name##RegisterWithRegistrar, file }

const PluginLibrary kLibraries[] = {
    PLUGIN_LIBRARY(AudioplayersWindowsPlugin, "libaudioplayers_windows_plugin.so"),
    PLUGIN_LIBRARY(FileSelectorWindows, "libfile_selector_windows_plugin.so"),
    PLUGIN_LIBRARY(FlutterInappwebviewWindowsPluginCApi,
                   "libflutter_inappwebview_windows_plugin.so"),
    PLUGIN_LIBRARY(FlutterSecureStorageWindowsPlugin,
                   "libflutter_secure_storage_windows_plugin.so"),
    PLUGIN_LIBRARY(GalPluginCApi, "libgal_plugin.so"),
    PLUGIN_LIBRARY(PermissionHandlerWindowsPlugin, "libpermission_handler_windows_plugin.so"),
    PLUGIN_LIBRARY(PrintBluetoothThermalPluginCApi, "libprint_bluetooth_thermal_plugin.so"),
    PLUGIN_LIBRARY(PrintingPlugin, "libprinting_plugin.so"),
    PLUGIN_LIBRARY(SharePlusWindowsPluginCApi, "libshare_plus_plugin.so"),
    PLUGIN_LIBRARY(UrlLauncherWindows, "liburl_launcher_windows_plugin.so"),
    PLUGIN_LIBRARY(WindowsPrinterPluginCApi, "libwindows_printer_plugin.so"),
};

// The path of the loaded library that holds `function`.
std::string LibraryPath(void (*function)(FlutterDesktopPluginRegistrarRef)) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(function), &info) == 0 || info.dli_fname == nullptr) {
    return "";
  }
  return info.dli_fname;
}

// The names of the symbols `path` defines in its dynamic symbol table.
std::vector<std::string> ExportedSymbols(const std::string& path) {
  std::vector<std::string> symbols;
  const std::string command = "nm -D --defined-only --format=posix '" + path + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof(line), pipe.get()) != nullptr) {
    const std::string text(line);
    symbols.push_back(text.substr(0, text.find(' ')));
  }
  return symbols;
}

TEST(SubstitutePluginLibrariesTest, EachExportsOnlyItsRegistrationFunction) {
  for (const PluginLibrary& library : kLibraries) {
    SCOPED_TRACE(library.registrar_name);
    const std::string path = LibraryPath(library.function);
    EXPECT_EQ(path.substr(path.rfind('/') + 1), library.file_name);
    EXPECT_EQ(ExportedSymbols(path), std::vector<std::string>{library.function_name});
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
