// The substitute plugin libraries as the host sees them: linked at load time, each entered only
// through its one exported registration function.
#include "plugins/substitute_plugin_libraries_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_wrapper/objects/testing/engine_test_support.h"
#include "plugins/substitute_plugin.h"
#include "plugins/testing/library_exports.h"

namespace plugins {
namespace {

using flutter::testing::Bytes;
using flutter::testing::RunningEngine;

TEST(SubstitutePluginLibrariesTest, EachExportsOnlyItsRegistrationFunction) {
  for (const PluginLibrary& library : kPluginLibraries) {
    SCOPED_TRACE(library.registrar_name);
    // The address of the registration function leads to the library: the helper finds the loaded
    // module that holds it and lists that module's exports.
    const plugins_testing::LibraryExports exports =
        plugins_testing::ExportsOfLibraryHolding(reinterpret_cast<const void*>(library.function));
    // The whole list is compared, so one more exported symbol fails the test just as a missing or
    // renamed function does.
    EXPECT_EQ(exports.names, std::vector<std::string>{library.function_name});
  }
}

TEST(SubstitutePluginLibrariesTest, EachAnswersOnItsOwnChannelInTheRealEngine) {
  RunningEngine engine;
  ASSERT_NE(engine.controller().GetView(), nullptr);
  for (const PluginLibrary& library : kPluginLibraries) {
    library.function(engine.controller().GetEngine()->GetPluginRegistrar(library.registrar_name));
  }
  // Messages go out only after every library is registered, so a library that took over another's
  // channel would show as a wrong reply.
  for (const PluginLibrary& library : kPluginLibraries) {
    engine.RelayFromModule(SubstituteChannelName(library.registrar_name), Bytes{0x00});
  }
  // Stopping here when replies are missing keeps the loop below from indexing past the end of the
  // replies.
  ASSERT_TRUE(engine.WaitForRelayedReplies(std::size(kPluginLibraries)));
  for (size_t i = 0; i < std::size(kPluginLibraries); ++i) {
    // Replies are matched by position, in the order the messages were sent; each names its
    // registrar, so two swapped replies fail.
    EXPECT_EQ(engine.relayed_replies()[i], SubstituteReply(kPluginLibraries[i].registrar_name));
  }
}

}  // namespace
}  // namespace plugins
