// Windows: each plugin library is <name>.dll, as the application's plugin table names it (MinGW
// would add "lib").
#include <gtest/gtest.h>

#include <string>

#include "plugins/substitute_plugin_libraries_test.h"
#include "plugins/testing/library_exports.h"

namespace plugins {
namespace {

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
