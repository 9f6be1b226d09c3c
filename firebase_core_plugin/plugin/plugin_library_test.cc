// A plugin library loaded at run time registers its plugin through the function this executable
// exports, and its constants appear in the core plugin's replies.
#include <gtest/gtest.h>

#include "firebase_app/app/app_registry.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/testing/log_recorder.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin.h"
#include "firebase_core_plugin/plugin/testing/firebase_plugin_table_test_peer.h"
#include "firebase_core_plugin/plugin/testing/test_plugin_library.h"

namespace firebase_core_windows {
namespace {

using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using testing::List;
using testing::OneReply;

TEST(PluginLibraryTest, ConstantsOfALoadedLibraryAppearInEveryReply) {
  firebase::LogRecorder log;
  testing::CapturingBinaryMessenger messenger;
  FirebaseCorePlugin plugin;
  // The channels must be attached to the messenger before the calls below can reach the plugin.
  FirebaseCoreHostApi::AttachChannels(&messenger, &plugin);
  const testing::TestPluginRegisterFunction register_library = testing::LoadTestPluginLibrary();
  ASSERT_NE(register_library, nullptr);
  // The test library's registration function ignores its registrar, so null is enough. This must
  // come before the first call, since the expected reply already contains the library's constants.
  register_library(nullptr);

  const CoreFirebaseOptions options("key", "1:1:android:lib", "sender", "project");
  // Both replies are compared with this one response: the options come back as sent, and the
  // constants sit under the name the library registered with.
  const CoreInitializeResponse expected(
      "lib-app", options,
      {{EncodableValue(testing::kTestPluginName),
        EncodableValue(testing::TestPluginConstants("lib-app"))}});
  EXPECT_EQ(messenger.Call(kInitializeAppChannel,
                           List({EncodableValue("lib-app"), CustomEncodableValue(options)})),
            OneReply(SuccessReply(CustomEncodableValue(expected))));
  // This call depends on the one before it: initializeCore answers with a list of app responses,
  // here the single app just created.
  EXPECT_EQ(messenger.Call(kInitializeCoreChannel, EncodableValue()),
            OneReply(SuccessReply(EncodableValue(EncodableList{CustomEncodableValue(expected)}))));

  // Apps, the library registry and the plugin table are process-wide and outlive this test's
  // locals, so they are emptied by hand.
  firebase::app_registry::DestroyAllApps();
  firebase::DestroyLibraryRegistry();
  FirebasePluginTableTestPeer::Clear();
}

}  // namespace
}  // namespace firebase_core_windows
