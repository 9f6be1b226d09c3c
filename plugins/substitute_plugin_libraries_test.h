// What the plugin libraries' tests share: every substitute plugin library, each with its
// registration function and the file name the application's plugin table gives it.
#ifndef PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_
#define PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_

#include <flutter_plugin_registrar.h>
#include <gtest/gtest.h>

#include <string>

#include "plugins/substitute_plugin_list.h"
#include "plugins/substitute_plugins.h"
#include "plugins/testing/library_exports.h"

namespace plugins {

struct PluginLibrary {
  const char* registrar_name;
  const char* function_name;
  void (*function)(FlutterDesktopPluginRegistrarRef);
  const char* file_name;  // without the platform's prefix and suffix
};

#define PLUGIN_LIBRARY(name, file) \
  PluginLibrary{#name, #name "RegisterWithRegistrar", name##RegisterWithRegistrar, file},

inline const PluginLibrary kPluginLibraries[] = {
    TAVROLIN_FOR_EACH_SUBSTITUTE_PLUGIN(PLUGIN_LIBRARY)};

#undef PLUGIN_LIBRARY

// Expects the file of each library to be named `prefix`, its name, `suffix`.
inline void ExpectFileNames(const std::string& prefix, const std::string& suffix) {
  for (const PluginLibrary& library : kPluginLibraries) {
    SCOPED_TRACE(library.registrar_name);
    const void* function = reinterpret_cast<const void*>(library.function);
    EXPECT_EQ(plugins_testing::ExportsOfLibraryHolding(function).file_name,
              prefix + library.file_name + suffix);
  }
}

}  // namespace plugins

#endif  // PLUGINS_SUBSTITUTE_PLUGIN_LIBRARIES_TEST_H_
