// Windows: each plugin library is <name>.dll, as the application's plugin table names it (MinGW
// would add "lib").
#include <gtest/gtest.h>

#include "plugins/substitute_plugin_libraries_test.h"

namespace plugins {
namespace {

TEST(SubstitutePluginLibrariesWindowsTest, EachHasTheFileNameThePluginTableGives) {
  ExpectFileNames("", ".dll");
}

}  // namespace
}  // namespace plugins
