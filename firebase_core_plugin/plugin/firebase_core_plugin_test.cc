/*
 * Sends encoded messages to a FirebaseCorePlugin through a capturing messenger and compares the
 * complete replies, so channel names, argument order, the reply envelope and the plugin's work are
 * checked together. Small builders make the request and the expected reply; a recording plugin
 * logs the order in which it is called. Apps, libraries and registered plugins live in
 * process-wide tables, which the fixture empties after each test. Two parameterized suites cover
 * how options are stored and reported, and how the failure message describes each configuration
 * file that was tried.
 */
#include "firebase_core_plugin/plugin/firebase_core_plugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/testing/temp_folder.h"
#include "firebase_app/app/app.h"
#include "firebase_app/app/app_registry.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/testing/log_recorder.h"
#include "firebase_core_plugin/channels/reply_envelope.h"
#include "firebase_core_plugin/channels/testing/capturing_binary_messenger.h"
#include "firebase_core_plugin/messages/channel_names.h"
#include "firebase_core_plugin/plugin/firebase_core_plugin_c_api.h"
#include "firebase_core_plugin/plugin/testing/firebase_plugin_table_test_peer.h"
#include "firebase_core_plugin/plugin/testing/scoped_current_folder.h"

namespace firebase_core_windows {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Replies = testing::CapturingBinaryMessenger::Replies;
using flutter::CustomEncodableValue;
using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;
using testing::List;
using testing::OneReply;

// A complete configuration file of project "file-project".
constexpr char kConfigFile[] = R"({
  "project_info": {"project_number": "99", "project_id": "file-project",
                   "storage_bucket": "file.appspot.com"},
  "client": [{
    "client_info": {"mobilesdk_app_id": "1:99:android:file",
                    "android_client_info": {"package_name": "com.example.file"}},
    "api_key": [{"current_key": "file-key"}]
  }]
})";

// A configuration file that parses but holds no app id.
constexpr char kConfigFileWithoutAppId[] = R"({
  "project_info": {"project_number": "99", "project_id": "file-project"},
  "client": [{
    "client_info": {"android_client_info": {"package_name": "com.example.file"}},
    "api_key": [{"current_key": "file-key"}]
  }]
})";

// The four constructor arguments are set and every optional field stays unset. The same value
// therefore serves as a request and as the reply expected for it, since unset fields must come
// back unset.
CoreFirebaseOptions RequiredOnly() {
  return CoreFirebaseOptions("key", "1:1:android:a", "sender", "project");
}

// Arguments travel as a list in the order of the method's parameters: the name first, then the
// options wrapped as a custom value.
EncodableValue InitializeAppRequest(const std::string& name, const CoreFirebaseOptions& options) {
  return List({EncodableValue(name), CustomEncodableValue(options)});
}

// One app as the plugin reports it. initializeApp replies with this value itself, initializeCore
// with a list of such values, so both expected replies are built from here.
EncodableValue Listed(const std::string& name, const CoreFirebaseOptions& options,
                      const EncodableMap& plugin_constants = EncodableMap()) {
  return CustomEncodableValue(CoreInitializeResponse(name, options, plugin_constants));
}

// Compares equal only if the messenger captured exactly one reply; a callback that ran twice or
// not at all fails the test too.
Replies ResponseReply(const std::string& name, const CoreFirebaseOptions& options,
                      const EncodableMap& plugin_constants = EncodableMap()) {
  return OneReply(SuccessReply(Listed(name, options, plugin_constants)));
}

// The order of `responses` matters, because the reply is compared as a whole.
Replies ListReply(EncodableList responses) {
  return OneReply(SuccessReply(EncodableValue(std::move(responses))));
}

// Records what the plugin asks of it in a log shared with the test, and reports its own name and
// the app's as its constants.
class RecordingPlugin : public FlutterFirebasePlugin {
 public:
  // `log` is borrowed and must outlive the plugin; the tests declare the vector first, so it is
  // destroyed last. Sharing one log between two plugins shows the order of calls across both.
  RecordingPlugin(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}

  EncodableMap ConstantsForApp(firebase::App* app) override {
    // An entry reads "constants x a" for plugin x asked about app a. The name is the one given to
    // this constructor, which may differ from the name the plugin is registered under.
    log_->push_back("constants " + name_ + " " + app->name());
    return {{EncodableValue("plugin"), EncodableValue(name_)},
            {EncodableValue("app"), EncodableValue(app->name())}};
  }
  void OnCoreReinitialized() override { log_->push_back("reinitialized " + name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// The plugin on the six channels of a capturing messenger, in a temporary current folder holding
// no configuration file. Every test ends with no app, no library and no registered plugin.
class FirebaseCorePluginTest : public ::testing::Test {
 protected:
  FirebaseCorePluginTest() {
    // Attaching directly, without a registrar, leaves plugin_ owned by the fixture, so a test can
    // read core_initialized() on the very object that answers the messages.
    FirebaseCoreHostApi::AttachChannels(&messenger_, &plugin_);
    FirebaseAppHostApi::AttachChannels(&messenger_, &plugin_);
  }
  // These three tables outlive the fixture. Left filled, they would add apps or constants to the
  // replies of the next test. The recording plugins are locals of a test body and already gone
  // here, so the table's pointers to them must be dropped before another test sends a message.
  ~FirebaseCorePluginTest() override {
    firebase::app_registry::DestroyAllApps();
    firebase::DestroyLibraryRegistry();
    FirebasePluginTableTestPeer::Clear();
  }

  Replies InitializeApp(const std::string& name, const CoreFirebaseOptions& options) {
    return messenger_.Call(kInitializeAppChannel, InitializeAppRequest(name, options));
  }
  // The method takes no arguments, so the message is a null value.
  Replies InitializeCore() { return messenger_.Call(kInitializeCoreChannel, EncodableValue()); }

  // Members are destroyed in reverse order: the plugin first, then the messenger it was attached
  // to, and the temporary folder last.
  testing::ScopedCurrentFolder current_folder_;
  firebase::LogRecorder log_;
  testing::CapturingBinaryMessenger messenger_;
  FirebaseCorePlugin plugin_;
};

TEST_F(FirebaseCorePluginTest, FirstInitializeCoreListsNothingAndNotifiesNoPlugin) {
  std::vector<std::string> calls;
  RecordingPlugin plugin("x", &calls);
  RegisterFlutterFirebasePlugin("x", &plugin);
  EXPECT_FALSE(plugin_.core_initialized());

  // With no app the reply still carries a list, an empty one, and not a null value.
  EXPECT_EQ(InitializeCore(), ListReply({}));
  EXPECT_TRUE(plugin_.core_initialized());
  // Empty for two reasons: a first initializeCore notifies nobody, and without an app there is
  // nothing to ask constants for.
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(FirebaseCorePluginTest, LaterInitializeCoreNotifiesEveryPluginBeforeListing) {
  std::vector<std::string> calls;
  RecordingPlugin x("x", &calls);
  RecordingPlugin y("y", &calls);
  RegisterFlutterFirebasePlugin("x", &x);
  RegisterFlutterFirebasePlugin("y", &y);
  // This first call sets core_initialized(); without it the call under test would count as the
  // first and notify nobody.
  InitializeCore();
  ASSERT_EQ(InitializeApp("a", RequiredOnly()).size(), 1u);
  // Creating app "a" already asked both plugins for constants. Those entries are dropped so that
  // the log holds the second initializeCore alone.
  calls.clear();

  InitializeCore();
  // Two plugins, each notified once and asked once about the single app, make 4 entries. This must
  // be an ASSERT, because the iterators at begin() + 2 below need at least two entries.
  ASSERT_EQ(calls.size(), 4u);
  // The two phases are ordered but the plugins within a phase are not: the table is an
  // unordered_map, so x may come before or after y.
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              ::testing::UnorderedElementsAre("reinitialized x", "reinitialized y"));
  EXPECT_THAT(std::vector<std::string>(calls.begin() + 2, calls.end()),
              ::testing::UnorderedElementsAre("constants x a", "constants y a"));
}

// One request with the options expected in the reply and those expected in the app. They are kept
// apart because a field can be stored without being reported.
struct OptionsCase {
  const char* name;
  CoreFirebaseOptions request;
  CoreFirebaseOptions reply;
  // The app's options as the app core holds them.
  const char* stored_database_url;
  const char* stored_tracking_id;
};

// GoogleTest finds this overload by argument type and prints the case's name on failure instead of
// the bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

// Works on a copy and returns it, so calls can be nested to set several fields without touching a
// shared constant. The value is a string_view so that a NUL inside it reaches the setter.
CoreFirebaseOptions With(CoreFirebaseOptions options,
                         void (CoreFirebaseOptions::*set)(std::string_view),
                         std::string_view value) {
  (options.*set)(value);
  return options;
}

class InitializeAppOptionsTest : public FirebaseCorePluginTest,
                                 public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(InitializeAppOptionsTest, RepliesWithTheAppsOptionsAsReported) {
  const OptionsCase& c = GetParam();
  EXPECT_EQ(InitializeApp("a", c.request), ResponseReply("a", c.reply));
  // The app is fetched from the app core itself, since the reply cannot show a tracking id that
  // was stored but not reported.
  const firebase::App* app = firebase::App::GetInstance("a");
  ASSERT_NE(app, nullptr);
  EXPECT_STREQ(app->options().database_url(), c.stored_database_url);
  EXPECT_STREQ(app->options().tracking_id(), c.stored_tracking_id);
  EXPECT_STREQ(app->options().package_name(), "");
}

// Request and expected reply at once, because both optional fields come back unchanged.
const CoreFirebaseOptions kBucketAndUrl =
    With(With(RequiredOnly(), &CoreFirebaseOptions::set_database_url, "https://db"),
         &CoreFirebaseOptions::set_storage_bucket, "bucket");

// Each case gives the name, the request, the expected reply, then the stored database URL and
// tracking id. An unset field is stored as "". In the last case the explicit lengths 8 and 4 keep
// the NUL inside "key\0tail" and "db\0x"; without them the literals would end at the NUL before
// the request was built. The app ends up with "key" and "db".
INSTANTIATE_TEST_SUITE_P(
    Options, InitializeAppOptionsTest,
    ::testing::Values(
        OptionsCase{"RequiredOnly", RequiredOnly(), RequiredOnly(), "", ""},
        OptionsCase{"DatabaseUrlAndStorageBucket", kBucketAndUrl, kBucketAndUrl, "https://db", ""},
        OptionsCase{"EmptyDatabaseUrlIsReportedAbsent",
                    With(RequiredOnly(), &CoreFirebaseOptions::set_database_url, ""),
                    RequiredOnly(), "", ""},
        OptionsCase{"TrackingIdIsStoredButNeverReported",
                    With(RequiredOnly(), &CoreFirebaseOptions::set_tracking_id, "UA-1"),
                    RequiredOnly(), "", "UA-1"},
        OptionsCase{"OtherOptionalFieldsAreIgnored",
                    With(With(RequiredOnly(), &CoreFirebaseOptions::set_extra_option_4, "e4"),
                         &CoreFirebaseOptions::set_extra_option_13, "e13"),
                    RequiredOnly(), "", ""},
        OptionsCase{"ValuesEndAtTheirFirstZeroByte",
                    With(CoreFirebaseOptions(std::string("key\0tail", 8), "1:1:android:a", "sender",
                                             "project"),
                         &CoreFirebaseOptions::set_database_url, std::string_view("db\0x", 4)),
                    With(RequiredOnly(), &CoreFirebaseOptions::set_database_url, "db"), "db", ""}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

TEST_F(FirebaseCorePluginTest, SecondInitializeAppOfANameRepliesWithTheFirstOptions) {
  InitializeApp("a", RequiredOnly());
  // Differs from the first request in all four fields, so a reply that mixed old and new options
  // would not match.
  const CoreFirebaseOptions other("other-key", "1:2:android:b", "other", "other-project");
  EXPECT_EQ(InitializeApp("a", other), ResponseReply("a", RequiredOnly()));
  // The list confirms that there is still one app and that it kept its first options.
  EXPECT_EQ(InitializeCore(), ListReply({Listed("a", RequiredOnly())}));
}

// The app core takes a name up to its first NUL byte; both replies name the app it made.
TEST_F(FirebaseCorePluginTest, InitializeAppRepliesWithTheAppsNameNotTheRequested) {
  // The length 6 counts the NUL; built from the literal alone, the string would be just "n".
  const std::string requested("n\0tail", 6);
  EXPECT_EQ(InitializeApp(requested, RequiredOnly()), ResponseReply("n", RequiredOnly()));
  // The second request has to find the app "n" under the uncut name. The list below then shows one
  // app, not two.
  EXPECT_EQ(InitializeApp(requested, RequiredOnly()), ResponseReply("n", RequiredOnly()));
  EXPECT_EQ(InitializeCore(), ListReply({Listed("n", RequiredOnly())}));
}

TEST_F(FirebaseCorePluginTest, InitializeCoreListsNamedAppsInOrderThenTheDefaultApp) {
  // Created in an order that matches neither the expected list nor its reverse. A plain sort by
  // name would not pass either: '_' (0x5F) sorts before 'a' (0x61), which would put the default
  // app first, whereas it is expected last.
  for (const char* name : {"b", firebase::kDefaultAppName, "a"}) {
    InitializeApp(name, RequiredOnly());
  }
  EXPECT_EQ(InitializeCore(), ListReply({Listed("a", RequiredOnly()), Listed("b", RequiredOnly()),
                                         Listed("__FIRAPP_DEFAULT", RequiredOnly())}));
}

TEST_F(FirebaseCorePluginTest, AppOperationsReplySuccessAndChangeNothing) {
  InitializeApp("a", RequiredOnly());
  const Replies success = OneReply(SuccessReply(EncodableValue()));
  // "a" exists and "missing" does not; the reply must be the same for both.
  for (const char* name : {"a", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(messenger_.Call(kSetAutomaticDataCollectionEnabledChannel,
                              List({EncodableValue(name), EncodableValue(false)})),
              success);
    EXPECT_EQ(messenger_.Call(kSetAutomaticResourceManagementEnabledChannel,
                              List({EncodableValue(name), EncodableValue(true)})),
              success);
    EXPECT_EQ(messenger_.Call(kDeleteChannel, List({EncodableValue(name)})), success);
  }
  // Still listed with its options although a delete message for "a" was answered with success.
  EXPECT_EQ(InitializeCore(), ListReply({Listed("a", RequiredOnly())}));
}

// The plugins call themselves "first" and "second" but are registered as "x", which proves that
// the key in the reply comes from the registration and not from the plugin.
TEST_F(FirebaseCorePluginTest, RegisteredPluginConstantsAppearUnderItsName) {
  std::vector<std::string> calls;
  RecordingPlugin first("first", &calls);
  RecordingPlugin second("second", &calls);
  const auto constants = [](const char* plugin, const char* app) {
    return EncodableMap{{EncodableValue("plugin"), EncodableValue(plugin)},
                        {EncodableValue("app"), EncodableValue(app)}};
  };

  RegisterFlutterFirebasePlugin("x", &first);
  RegisterFlutterFirebasePlugin("x", nullptr);  // ignored
  EXPECT_EQ(InitializeApp("a", RequiredOnly()),
            ResponseReply("a", RequiredOnly(),
                          {{EncodableValue("x"), EncodableValue(constants("first", "a"))}}));

  // App "a" exists by now, yet the reply carries the constants of the new plugin: they are asked
  // for again on every reply and not kept with the app.
  RegisterFlutterFirebasePlugin("x", &second);
  EXPECT_EQ(InitializeApp("a", RequiredOnly()),
            ResponseReply("a", RequiredOnly(),
                          {{EncodableValue("x"), EncodableValue(constants("second", "a"))}}));
  EXPECT_EQ(InitializeCore(),
            ListReply({Listed("a", RequiredOnly(),
                              {{EncodableValue("x"), EncodableValue(constants("second", "a"))}})}));
  // Three replies about one app make three entries. The replaced plugin is not asked again after
  // the second registration.
  EXPECT_THAT(calls, ElementsAre("constants first a", "constants second a", "constants second a"));
}

TEST_F(FirebaseCorePluginTest, OptionsFromResourceRepliesThatThereIsNoResource) {
  // An error reply is a list of code, message and details, here with null details; a success reply
  // has a different envelope.
  EXPECT_EQ(messenger_.Call(kOptionsFromResourceChannel, EncodableValue()),
            OneReply(List({EncodableValue("options-resource-unavailable"),
                           EncodableValue("This platform holds no Firebase options resource. "
                                          "Pass the options to initializeApp; missing app_id, "
                                          "api_key and project_id are completed from the "
                                          "configuration file google-services-desktop.json or "
                                          "google-services.json in the current folder."),
                           EncodableValue()})));
}

TEST_F(FirebaseCorePluginTest, MissingOptionsAreCompletedFromTheConfigurationFile) {
  ASSERT_TRUE(
      tavrolin::WriteTextFile(current_folder_.File("google-services-desktop.json"), kConfigFile));
  // Only empty fields are filled: the app id and project id come from the file, while "own-key"
  // wins over the file's "file-key". The file's storage bucket does not appear in the reply,
  // although the request left that field unset.
  EXPECT_EQ(InitializeApp("a", CoreFirebaseOptions("own-key", "", "own-sender", "")),
            ResponseReply("a", CoreFirebaseOptions("own-key", "1:99:android:file", "own-sender",
                                                   "file-project")));
}

// A configuration file's content; "" leaves the file out, kFolder makes a folder of that name.
constexpr char kFolder[] = "<folder>";
// `desktop` is written as google-services-desktop.json and `fallback` as google-services.json.
struct ConfigFiles {
  std::string desktop;
  std::string fallback;
};

struct InvalidOptionsCase {
  const char* name;
  ConfigFiles files;
  // The message, with "{folder}" for the current folder.
  const char* message;
};

void PrintTo(const InvalidOptionsCase& c, std::ostream* out) { *out << c.name; }

class InvalidOptionsTest : public FirebaseCorePluginTest,
                           public ::testing::WithParamInterface<InvalidOptionsCase> {};

TEST_P(InvalidOptionsTest, RepliesWithTheMissingOptionsAndTheFilesTriedAndCreatesNothing) {
  const InvalidOptionsCase& c = GetParam();
  // The pairs hold references into the test parameter, which outlives the loop, so the
  // half-megabyte content of the "TooLarge" case is not copied.
  const std::pair<const char*, const std::string&> files[] = {
      {"google-services-desktop.json", c.files.desktop},
      {"google-services.json", c.files.fallback}};
  for (const auto& [file_name, content] : files) {
    // The marker is compared before the content is written, otherwise a regular file holding the
    // text "<folder>" would be made. u8path reads the path as UTF-8 whatever the platform's narrow
    // encoding is.
    if (content == kFolder) {
      ASSERT_TRUE(std::filesystem::create_directory(
          std::filesystem::u8path(current_folder_.File(file_name))));
    } else if (!content.empty()) {
      ASSERT_TRUE(tavrolin::WriteTextFile(current_folder_.File(file_name), content));
    }
  }
  std::string message = c.message;
  const std::string folder = current_folder_.File("");
  // The 9 characters of "{folder}/", slash included, give way to File(""), so the expected text
  // has the same separator that File puts in a path. The search repeats because each message names
  // two files.
  for (size_t at = message.find("{folder}/"); at != std::string::npos;
       at = message.find("{folder}/")) {
    message.replace(at, 9, folder);
  }

  // The sender is given and the three other fields are empty, so the message can name at most
  // app_id, api_key and project_id.
  EXPECT_EQ(InitializeApp("my app", CoreFirebaseOptions("", "", "sender", "")),
            OneReply(List(
                {EncodableValue("invalid-options"), EncodableValue(message), EncodableValue()})));
  // A failed request must leave no half-made app behind, neither by name nor in the list.
  EXPECT_EQ(firebase::App::GetInstance("my app"), nullptr);
  EXPECT_EQ(InitializeCore(), ListReply({}));
}

// The message quotes the name as sent, escaped: a NUL, quotes, backslashes and line breaks stay
// visible and on one line.
TEST_F(FirebaseCorePluginTest, InvalidOptionsQuoteTheNameEscaped) {
  // The name is a std::string because the first case needs its length of 6 to keep the NUL, which
  // the message shows as \x00.
  const struct {
    std::string name;
    const char* quoted;
  } cases[] = {{std::string("n\0tail", 6), "\"n\\x00tail\""},
               {"say \"hi\"\\\n", "\"say \\\"hi\\\"\\\\\\n\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    const std::string message =
        "Firebase app " + std::string(c.quoted) +
        " was not created: required options still empty: app_id, api_key, project_id. "
        "Configuration files looked for: " +
        current_folder_.File("google-services-desktop.json") + " (not found), " +
        current_folder_.File("google-services.json") +
        " (not found). Pass these options to initializeApp or provide them in one of those "
        "files.";
    // All four fields are empty here, yet the message lists three: an empty sender does not count
    // as a missing required option.
    EXPECT_EQ(InitializeApp(c.name, CoreFirebaseOptions("", "", "", "")),
              OneReply(List(
                  {EncodableValue("invalid-options"), EncodableValue(message), EncodableValue()})));
  }
}

// Pads a valid configuration with trailing spaces, which JSON permits, so the size is the one
// thing wrong with the file. `size` must not be below the length of kConfigFile: the unsigned
// subtraction would wrap and append would throw.
std::string ConfigOfSize(size_t size) {
  std::string text = kConfigFile;
  text.append(size - text.size(), ' ');
  return text;
}

// Both files are reported in the order they are tried, each with its own reason. 512001 bytes is
// one over the limit of 512000. The UTF-16 case is 6 bytes: the mark FF FE, then "{" and "}" with
// a zero byte after each. In the last case the file supplies api_key and project_id, so app_id
// alone is still listed as empty.
INSTANTIATE_TEST_SUITE_P(
    ConfigurationFiles, InvalidOptionsTest,
    ::testing::Values(
        InvalidOptionsCase{
            "NoFile",
            {"", ""},
            "Firebase app \"my app\" was not created: required options still empty: app_id, "
            "api_key, project_id. Configuration files looked for: "
            "{folder}/google-services-desktop.json (not found), {folder}/google-services.json "
            "(not found). Pass these options to initializeApp or provide them in one of those "
            "files."},
        InvalidOptionsCase{
            "TooLarge",
            {ConfigOfSize(512001), ""},
            "Firebase app \"my app\" was not created: required options still empty: app_id, "
            "api_key, project_id. Configuration files looked for: "
            "{folder}/google-services-desktop.json (larger than the limit of 512000 bytes), "
            "{folder}/google-services.json (not found). Pass these options to initializeApp or "
            "provide them in one of those files."},
        InvalidOptionsCase{
            "Invalid",
            {"not json", "{\"configuration_version\": \"1\"}"},
            "Firebase app \"my app\" was not created: required options still empty: app_id, "
            "api_key, project_id. Configuration files looked for: "
            "{folder}/google-services-desktop.json (not JSON: line 1, column 3: cannot parse "
            "value starting with: not), {folder}/google-services.json (has no project_info). "
            "Pass these options to initializeApp or provide them in one of those files."},
        InvalidOptionsCase{
            "Utf16AndAValueOfTheWrongKind",
            {std::string("\xFF\xFE{\0}\0", 6), "{\"client\": [{\"client_info\": \"x\"}]}"},
            "Firebase app \"my app\" was not created: required options still empty: app_id, "
            "api_key, project_id. Configuration files looked for: "
            "{folder}/google-services-desktop.json (UTF-16 text, not UTF-8: save the file as "
            "UTF-8), {folder}/google-services.json (the value of client[0].client_info is a "
            "string, where an object is needed). Pass these options to initializeApp or provide "
            "them in one of those files."},
        InvalidOptionsCase{
            "NoUsableClient",
            {"{\"project_info\": {\"project_id\": \"p\"}, \"client\": [{\"client_info\": {}}]}",
             kFolder},
            "Firebase app \"my app\" was not created: required options still empty: app_id, "
            "api_key, project_id. Configuration files looked for: "
            "{folder}/google-services-desktop.json (has no client with "
            "client_info.android_client_info.package_name), "
            "{folder}/google-services.json (not a regular file). Pass these options to "
            "initializeApp or provide them in one of those files."},
        InvalidOptionsCase{
            "FileWithoutTheOption",
            {"", kConfigFileWithoutAppId},
            "Firebase app \"my app\" was not created: required options still empty: app_id. "
            "Configuration files looked for: {folder}/google-services-desktop.json (not found), "
            "{folder}/google-services.json (read, but it leaves them empty). Pass these options "
            "to initializeApp or provide them in one of those files."}),
    [](const ::testing::TestParamInfo<InvalidOptionsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace firebase_core_windows
