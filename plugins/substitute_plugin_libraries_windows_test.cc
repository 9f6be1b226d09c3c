// Windows: each plugin library is <name>.dll, as the application's plugin table names it (MinGW
// would add "lib").
#include <gtest/gtest.h>

#include <string>

#include "plugins/testing/library_exports.h"
#include "plugins/testing/substitute_plugin_libraries.h"

namespace plugins {
namespace {

using plugins_testing::kPluginLibraries;
using plugins_testing::PluginLibrary;

TEST(SubstitutePluginLibrariesWindowsTest, EachHasTheFileNameThePluginTableGives) {
  for (const PluginLibrary& library : kPluginLibraries) {
    SCOPED_TRACE(library.registrar_name);
    EXPECT_EQ(
        plugins_testing::ExportsOfLibraryHolding(reinterpret_cast<const void*>(library.function))
            .file_name,
        std::string(library.file_name) + ".dll");
  }
}

}  // namespace
}  // namespace plugins
