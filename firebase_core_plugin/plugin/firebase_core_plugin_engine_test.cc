// The plugin registered through the exported function with a real engine, serving a test
// application module that talks to it only through its channels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client_wrapper/objects/testing/engine_test_support.h"
#include "firebase_app/app/app.h"
#include "firebase_app/app/app_registry.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/testing/log_recorder.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"
#include "firebase_core_plugin/messages/pigeon_internal_codec_serializer.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"
#include "firebase_core_plugin/plugin/testing/core_plugin_test_module.h"
#include "firebase_core_plugin/plugin/testing/firebase_plugin_table_test_peer.h"
#include "firebase_core_plugin/plugin/testing/scoped_current_folder.h"
#include "firebase_core_plugin/plugin/testing/test_plugin_library.h"

namespace firebase_core_windows {
namespace {

using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableValue;
using ::testing::HasSubstr;
using testing::OneReply;

// Describes an engine project whose AOT library is the test module. The path is widened one byte
// at a time, which keeps an ASCII path intact.
flutter::ProjectDescription CorePluginTestProject() {
  const std::string module_path = CORE_PLUGIN_TEST_MODULE_PATH;
  flutter::ProjectDescription project;
  project.aot_library_path = std::wstring(module_path.begin(), module_path.end());
  return project;
}

// Runs a real engine for the test and afterwards clears the process-wide state the test fills:
// apps, library registry and plugin table.
class FirebaseCorePluginEngineTest : public ::testing::Test {
 protected:
  ~FirebaseCorePluginEngineTest() override {
    // Members are destroyed only after this body, so the engine is shut down by hand first.
    // Otherwise it would still be running while the apps and the plugin table are cleared.
    engine_.Shutdown();
    firebase::app_registry::DestroyAllApps();
    firebase::DestroyLibraryRegistry();
    FirebasePluginTableTestPeer::Clear();
  }

  // Declared before the engine, so the temporary folder is already current when the engine starts
  // and remains until the engine is gone.
  testing::ScopedCurrentFolder current_folder_;
  firebase::LogRecorder log_;
  flutter::testing::RunningEngine engine_{CorePluginTestProject()};
};

// Plays one whole conversation. The module's four replies are, in order, an empty app list, the
// created app, a list holding that app, and the error for an app with incomplete options.
TEST_F(FirebaseCorePluginEngineTest, ModuleCreatesAndListsAnAppAndLearnsWhatIsMissing) {
  ASSERT_NE(engine_.controller().GetView(), nullptr);
  FirebaseCorePluginCApiRegisterWithRegistrar(
      engine_.controller().GetEngine()->GetPluginRegistrar("FirebaseCorePluginCApi"));
  // Matches exactly, because registering the plugin is all that has happened so far. After apps
  // have been created, the check at the end asks only that the entry is still contained.
  EXPECT_STREQ(firebase::App::GetUserAgent(), "flutter-fire-core/4.6.0");
  const testing::TestPluginRegisterFunction register_library = testing::LoadTestPluginLibrary();
  ASSERT_NE(register_library, nullptr);
  // Must run before the start message, since the replies expected below already carry this
  // library's constants.
  register_library(nullptr);

  engine_.messenger().Send(testing::kStartChannel, nullptr, 0);
  // Stops the test if fewer than four replies arrive, because they are read by index from here on.
  ASSERT_TRUE(engine_.WaitForRelayedReplies(4));

  const auto& replies = engine_.relayed_replies();
  EXPECT_EQ(replies[0], OneReply(SuccessReply(EncodableValue(EncodableList())))[0]);
  // Built once and expected twice, so the reply to creating the app and its entry in the later
  // list must agree in name, options and constants.
  const EncodableValue module_app = CustomEncodableValue(CoreInitializeResponse(
      testing::kModuleAppName, testing::ModuleAppOptions(),
      {{EncodableValue(testing::kTestPluginName),
        EncodableValue(testing::TestPluginConstants(testing::kModuleAppName))}}));
  EXPECT_EQ(replies[1], OneReply(SuccessReply(module_app))[0]);
  EXPECT_EQ(replies[2], OneReply(SuccessReply(EncodableValue(EncodableList{module_app})))[0]);

  // Decoded instead of compared whole, so that the message can be checked in parts. An error reply
  // is a list of three: code, message and details, with the details null here.
  const std::unique_ptr<EncodableValue> error =
      PluginChannelCodec().DecodeMessage(replies[3].data(), replies[3].size());
  ASSERT_NE(error, nullptr);
  const auto& fields = std::get<EncodableList>(*error);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0], EncodableValue("invalid-options"));
  EXPECT_EQ(fields[2], EncodableValue());
  const std::string& message = std::get<std::string>(fields[1]);
  EXPECT_THAT(message, HasSubstr("Firebase app \"incomplete\" was not created: required options "
                                 "still empty: app_id, project_id."));
  EXPECT_THAT(message, HasSubstr(current_folder_.File("google-services.json") + " (not found)"));

  EXPECT_THAT(firebase::App::GetUserAgent(), HasSubstr("flutter-fire-core/4.6.0"));
  // One app, not two: the failed "incomplete" left nothing behind in the app core.
  EXPECT_EQ(firebase::App::GetApps().size(), 1u);
}

}  // namespace
}  // namespace firebase_core_windows
