// Linux: each plugin library is lib<name>.so, as the application's plugin table names it.
#include <gtest/gtest.h>

#include "plugins/substitute_plugin_libraries_test.h"

namespace plugins {
namespace {

TEST(SubstitutePluginLibrariesPosixTest, EachHasTheFileNameThePluginTableGives) {
  ExpectFileNames("lib", ".so");
}

}  // namespace
}  // namespace plugins
