/*
 * Checks how configuration text and files turn into AppOptions, which fields end up filled, and
 * which messages are logged on the way. Parsing is tested first on literal texts, then reading
 * from single files in a temporary folder, then the search through the default folder and the
 * completion of required options. Results are compared as Fields copies, and log messages by exact
 * text or by their fixed beginning. The default folder is process-wide state, so the tests that
 * set it share a fixture that clears it afterwards.
 */
#include "firebase_app/app/config_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "firebase_app/app/app.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Sets all eight option fields, so a load that drops one shows up against kFullFields.
// ConfigOfSize pads this text, and DesktopFileFirstThenFallback searches it for "demo-project", so
// edits here must keep that project ID.
constexpr char kFullConfig[] = R"({
  "project_info": {
    "project_number": "123456",
    "firebase_url": "https://demo.firebaseio.com",
    "project_id": "demo-project",
    "storage_bucket": "demo.appspot.com"
  },
  "client": [{
    "client_info": {
      "mobilesdk_app_id": "1:123456:android:abc",
      "android_client_info": {"package_name": "com.example.demo"}
    },
    "oauth_client": [{"client_id": "x.apps", "client_type": 3}],
    "api_key": [{"current_key": "AIzaKey"}],
    "services": {"analytics_service": {"status": 2,
                 "analytics_property": {"tracking_id": "UA-1"}}}
  }],
  "configuration_version": "1"
})";

// Owned copies of the eight option strings, comparable as one value. The member order matters:
// expected records are written as positional braces, so {"pkg", "k", "id", "u", "", "n", "s", "p"}
// has an empty tracking_id and the messaging_sender_id "n".
struct Fields {
  std::string package_name, api_key, app_id, database_url, tracking_id, messaging_sender_id,
      storage_bucket, project_id;
};

// The getters must be listed in the member order of Fields. All members are strings, so a swapped
// pair would still compile and only show as a failed comparison.
Fields FieldsOf(const AppOptions& o) {
  return {o.package_name(),   o.api_key(),     o.app_id(),
          o.database_url(),   o.tracking_id(), o.messaging_sender_id(),
          o.storage_bucket(), o.project_id()};
}

// EXPECT_EQ needs this operator. A member added to Fields must be added here too, or differences
// in it go unnoticed.
bool operator==(const Fields& a, const Fields& b) {
  return a.package_name == b.package_name && a.api_key == b.api_key && a.app_id == b.app_id &&
         a.database_url == b.database_url && a.tracking_id == b.tracking_id &&
         a.messaging_sender_id == b.messaging_sender_id && a.storage_bucket == b.storage_bucket &&
         a.project_id == b.project_id;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Fields.
void PrintTo(const Fields& f, std::ostream* os) {
  *os << "{" << f.package_name << "," << f.api_key << "," << f.app_id << "," << f.database_url
      << "," << f.tracking_id << "," << f.messaging_sender_id << "," << f.storage_bucket << ","
      << f.project_id << "}";
}

// What kFullConfig must parse to; the two change together. It is defined before kParseCases, which
// copies it during static initialisation, and definitions within one source file are initialised
// in order.
const Fields kFullFields = {"com.example.demo",
                            "AIzaKey",
                            "1:123456:android:abc",
                            "https://demo.firebaseio.com",
                            "UA-1",
                            "123456",
                            "demo.appspot.com",
                            "demo-project"};

// The warnings for a record with none of the five checked fields set, in order.
const std::vector<std::string> kAllFiveWarnings = {
    "Database URL not set in the Firebase config.",
    "Storage bucket not set in the Firebase config.", "Project ID not set in the Firebase config.",
    "API key not set in the Firebase config.", "App ID not set in the Firebase config."};

struct ParseCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  const char* json;
  // Whether a record is returned. False does not imply empty `fields`: a text without clients
  // fails after its project fields were copied.
  bool succeeds;
  Fields fields;                      // the record afterwards, parsed into an empty one
  std::vector<std::string> errors;    // exact error messages, in order
  std::vector<std::string> warnings;  // exact warning messages, in order
};

// A case prints as its name, as its test is named.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// The rows fix the choices made among incomplete data. The first client with an Android package
// name supplies all client fields, so "second" comes with "k2" and never with "k1"; an empty
// package name still counts. Among API keys {}, "second", "third", the first entry that has a
// current_key wins. Without clients the project fields stay filled, and only the API key and app
// ID are warned about. Without project_info the clients are not looked at, so all five warnings
// appear. An empty package name, tracking ID or sender ID brings no warning.
const ParseCase kParseCases[] = {
    {"FullConfig", kFullConfig, true, kFullFields, {}, {}},
    {"UnknownKeysAtEveryDepth",
     R"({"extra": {"a": [1, {"b": null}], "c": true}, "project_info": {"project_id": "p",
        "unknown": [[]], "firebase_url": "u", "storage_bucket": "s", "project_number": "n"},
        "client": [{"zzz": 1, "client_info": {"mobilesdk_app_id": "id", "more": {"x": "y"},
        "android_client_info": {"package_name": "pkg", "sha": "1"}},
        "oauth_client": [{"client_id": "c", "client_type": 1, "deep": {"deeper": [{}]}}],
        "api_key": [{"current_key": "k", "old": "o"}], "services": {"new_service": {}}}],
        "trailing_unknown": 2.5})",
     true,
     {"pkg", "k", "id", "u", "", "n", "s", "p"},
     {},
     {}},
    {"SecondClientChosenWhenFirstLacksAndroidInfo",
     R"({"project_info": {"project_id": "p", "firebase_url": "u", "storage_bucket": "s"},
        "client": [{"client_info": {"mobilesdk_app_id": "first"}, "api_key": [{"current_key": "k1"}]},
                   {"client_info": {"mobilesdk_app_id": "second",
                    "android_client_info": {"package_name": "pkg2"}},
                    "api_key": [{"current_key": "k2"}]}]})",
     true,
     {"pkg2", "k2", "second", "u", "", "", "s", "p"},
     {},
     {}},
    {"EmptyPackageNameCountsAsPresent",
     R"({"project_info": {"project_id": "p", "firebase_url": "u", "storage_bucket": "s"},
        "client": [{"client_info": {"mobilesdk_app_id": "a",
                    "android_client_info": {"package_name": ""}},
                    "api_key": [{"current_key": "k"}]}]})",
     true,
     {"", "k", "a", "u", "", "", "s", "p"},
     {},
     {}},
    {"FirstApiKeyWithoutCurrentKeyIsSkipped",
     R"({"project_info": {"project_id": "p", "firebase_url": "u", "storage_bucket": "s"},
        "client": [{"client_info": {"mobilesdk_app_id": "a",
                    "android_client_info": {"package_name": "pkg"}},
                    "api_key": [{}, {"current_key": "second"}, {"current_key": "third"}]}]})",
     true,
     {"pkg", "second", "a", "u", "", "", "s", "p"},
     {},
     {}},
    {"MissingClientWarnsForKeyAndAppId",
     R"({"project_info": {"project_id": "p", "firebase_url": "u", "storage_bucket": "s",
        "project_number": "9"}})",
     false,
     {"", "", "", "u", "", "9", "s", "p"},
     {"'client' data (oauth client ID, API key etc.) not found in Firebase config."},
     {"API key not set in the Firebase config.", "App ID not set in the Firebase config."}},
    {"EmptyClientListAndEmptyProjectFields",
     R"({"project_info": {}, "client": []})",
     false,
     {},
     {"'client' data (oauth client ID, API key etc.) not found in Firebase config."},
     kAllFiveWarnings},
    {"MissingProjectInfoSkipsClients",
     R"({"client": [{"client_info": {"mobilesdk_app_id": "a",
        "android_client_info": {"package_name": "pkg"}}}]})",
     false,
     {},
     {"'project_info' not found in Firebase config."},
     kAllFiveWarnings},
    {"MissingTablesOnTheTrackingPath",
     R"({"project_info": {"project_id": "p", "firebase_url": "u", "storage_bucket": "s"},
        "client": [{"client_info": {"mobilesdk_app_id": "a",
                    "android_client_info": {"package_name": "pkg"}},
                    "api_key": [{"current_key": "k"}],
                    "services": {"analytics_service": {"status": 1}}}]})",
     true,
     {"pkg", "k", "a", "u", "", "", "s", "p"},
     {},
     {}},
};

class ParseConfigJsonTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseConfigJsonTest, FillsFieldsAndLogsAsWorded) {
  const ParseCase& c = GetParam();
  LogRecorder log;
  AppOptions options;
  EXPECT_EQ(ParseConfigJson(c.json, &options) != nullptr, c.succeeds);
  // Compared after failures as well, since a failed parse may leave project fields behind in the
  // caller's record.
  EXPECT_EQ(FieldsOf(options), c.fields);
  EXPECT_EQ(log.messages(kLogLevelError), c.errors);
  EXPECT_EQ(log.messages(kLogLevelWarning), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseConfigJsonTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text that does not fit the schema fails with the parser's own words and changes no field.
TEST(ParseConfigJsonRejectTest, BadTextAndWrongKindsChangeNothing) {
  // Covers empty, non-JSON and cut-off text, values of the wrong kind at several depths, and text
  // that is not purely data: the FlatBuffers parser also reads schema declarations, so a text
  // declaring its own root type must be refused. In the last entry a complete object precedes the
  // stray word, so its project ID "p" has been parsed by the time the error is met.
  const char* const kBad[] = {
      "",
      "not json",
      "{",
      R"({"project_info": "a string"})",
      R"({"project_info": {"project_id": 5}})",
      R"({"project_info": {"project_id": {"nested": 1}}})",
      R"({"client": {"client_info": {}}})",
      R"({"client": [{"oauth_client": [{"client_type": "abc"}]}]})",
      R"({"client": [{"api_key": [{"current_key": ["k"]}]}]})",
      R"({"configuration_version": true})",
      "table Injected {} root_type Injected; {}",
      R"({"project_info": {"project_id": "p"}} trailing)",
  };
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    LogRecorder log;
    AppOptions options;
    // A non-empty marker tells an untouched field from one that was cleared, and from the "p" of
    // the last text.
    options.set_project_id("keep");
    EXPECT_EQ(ParseConfigJson(text, &options), nullptr);
    EXPECT_STREQ(options.project_id(), "keep");
    // ASSERT rather than EXPECT, because the next statement takes element 0. A failure here ends
    // the whole test, leaving the remaining texts untried.
    ASSERT_THAT(log.messages(kLogLevelError), ::testing::SizeIs(1));
    const std::string message = log.messages(kLogLevelError)[0];
    EXPECT_THAT(message, StartsWith("Failed to parse Firebase config: "));
    EXPECT_THAT(message, ::testing::EndsWith(
                             ". Check the config string passed to App::CreateFromJsonConfig()"));
    // The literal is the fixed beginning and end with nothing between them; a longer message
    // therefore carries a reason from the parser.
    EXPECT_GT(message.size(), std::string("Failed to parse Firebase config: . Check the config "
                                          "string passed to App::CreateFromJsonConfig()")
                                  .size());
    // Four of the five checked fields are still empty here, yet none is warned about: the warnings
    // belong to texts the schema accepts.
    EXPECT_THAT(log.messages(kLogLevelWarning), IsEmpty());
  }
}

// A configuration the schema accepts but that lacks a part names that part.
TEST(ParseConfigTest, StatusNamesTheMissingPart) {
  // The third text lacks both project_info and clients and must report kNoProjectInfo, which fixes
  // the order of the two checks. The last has a client, but one without Android information.
  const struct {
    const char* json;
    ConfigFileStatus status;
  } cases[] = {{kFullConfig, ConfigFileStatus::kLoaded},
               {"not json", ConfigFileStatus::kInvalid},
               {R"({"configuration_version": "1"})", ConfigFileStatus::kNoProjectInfo},
               {R"({"project_info": {}, "client": [{"client_info": {}}]})",
                ConfigFileStatus::kNoUsableClient}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogRecorder log;
    AppOptions options;
    EXPECT_EQ(ParseConfig(c.json, &options), c.status);
  }
}

// With null options the caller has to delete the result, hence the unique_ptr. The text "{}" fits
// the schema but has no project_info, so that call returns null and leaves the caller nothing to
// free.
TEST(ParseConfigJsonOwnershipTest, NullOptionsAllocatesARecordOwnedByTheCaller) {
  LogRecorder log;
  std::unique_ptr<AppOptions> options(ParseConfigJson(kFullConfig, nullptr));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(FieldsOf(*options), kFullFields);
  EXPECT_EQ(ParseConfigJson("{}", nullptr), nullptr);
}

// A JSON text of exactly `size` bytes holding the full configuration.
std::string ConfigOfSize(size_t size) {
  // `size` must be at least the length of kFullConfig; a smaller one would wrap the unsigned
  // subtraction around to a huge count. Trailing blanks are plain JSON whitespace, so the padded
  // text still parses.
  std::string text = kFullConfig;
  text.append(size - text.size(), ' ');
  return text;
}

// The limit is inclusive: 512000 bytes load and 512001 do not. The numbers are written out, so
// changing kMaxConfigFileSize fails this test until they are changed too.
TEST(ReadConfigFileTest, SizeLimitAndUnreadableFiles) {
  tavrolin::TempFolder folder;
  LogRecorder log;
  struct {
    const char* name;
    std::string content;  // "<none>": no file is written; "<folder>": a folder is made
    ConfigFileStatus status;
  } cases[] = {{"exact.json", ConfigOfSize(512000), ConfigFileStatus::kLoaded},
               {"over.json", ConfigOfSize(512001), ConfigFileStatus::kTooLarge},
               {"empty.json", "", ConfigFileStatus::kInvalid},
               {"missing.json", "<none>", ConfigFileStatus::kNotFound},
               {"folder.json", "<folder>", ConfigFileStatus::kNotRegularFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The markers stand apart from the empty string, which is real content: that case writes a
    // file of zero bytes, and it must be kInvalid, not kNotFound.
    if (c.content == "<folder>") {
      // u8path takes the text as UTF-8, the encoding LoadConfigFile expects; a path built directly
      // from a narrow string would use the system code page on Windows.
      ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(folder.File(c.name))));
    } else if (c.content != "<none>") {
      ASSERT_TRUE(tavrolin::WriteTextFile(folder.File(c.name), c.content));
    }
    AppOptions options;
    EXPECT_EQ(LoadConfigFile(folder.File(c.name).c_str(), &options), c.status);
    if (c.status == ConfigFileStatus::kLoaded) {
      EXPECT_EQ(FieldsOf(options), kFullFields);
    }
  }
  // Neither the oversized nor the missing file nor the folder has a message of its own; the empty
  // one does not parse and says so.
  EXPECT_THAT(log.messages(kLogLevelError),
              ElementsAre(StartsWith("Failed to parse Firebase config: ")));
}

TEST(ReadConfigFileTest, PathThatIsNotUtf8IsRefused) {
  LogRecorder log;
  AppOptions options;
  // The byte 0xff never occurs in well-formed UTF-8. The status is kUnreadable rather than
  // kNotFound because the path is refused before anything is looked up. The escape ends at the
  // dot; a hex digit there would become part of it.
  EXPECT_EQ(LoadConfigFile("bad\xff.json", &options), ConfigFileStatus::kUnreadable);
  EXPECT_THAT(log.messages(kLogLevelError),
              ElementsAre("Can't convert path 'bad\xff.json' to UTF-16: bad conversion"));
}

class DefaultFilesTest : public ::testing::Test {
 protected:
  // Runs even when a test stops at a failed ASSERT, so later tests in the process do not search
  // this test's folder.
  void TearDown() override { App::SetDefaultConfigPath(""); }
  tavrolin::TempFolder folder_;
};

TEST_F(DefaultFilesTest, FolderSeparators) {
  const struct {
    const char* folder;
    const char* stored;
  } cases[] = {{"", ""},
#ifdef _WIN32
               {"cfg", "cfg\\"},
               {"C:\\Users\\me", "C:\\Users\\me\\"},
#else
               // The backslash is no separator on POSIX.
               {"cfg", "cfg/"},
               {"/nonexistent-folder/config", "/nonexistent-folder/config/"},
#endif
               {"cfg/", "cfg/"},
               {"cfg\\", "cfg\\"}};
  // "cfg" gains the platform's own separator, while "cfg\" is kept as it is on every platform,
  // even where the backslash separates nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    App::SetDefaultConfigPath(c.folder);
    EXPECT_EQ(DefaultConfigPath(), c.stored);
    LogRecorder log;
    if (c.folder[0] == '\0') continue;  // the current folder may hold real files
    // Relies on none of these folders holding a configuration file, "cfg" being relative to the
    // current folder. Null also means there is no record to free.
    EXPECT_EQ(LoadFromDefaultFiles(nullptr), nullptr);
    // The stored folder goes directly before each file name, so for "cfg" on POSIX the paths read
    // cfg/google-services-desktop.json and cfg/google-services.json.
    EXPECT_THAT(log.messages(kLogLevelError),
                ElementsAre("Unable to load Firebase app options ([" + std::string(c.stored) +
                            "google-services-desktop.json, " + c.stored +
                            "google-services.json] are missing or malformed)"));
  }
}

TEST_F(DefaultFilesTest, DesktopFileFirstThenFallback) {
  App::SetDefaultConfigPath((folder_.path() + "/").c_str());
  LogRecorder log;
  ASSERT_TRUE(tavrolin::WriteTextFile(folder_.File("google-services.json"), kFullConfig));
  // Only google-services.json exists so far, so the first lookup misses and the second must
  // succeed.
  std::unique_ptr<AppOptions> loaded(LoadFromDefaultFiles(nullptr));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(FieldsOf(*loaded), kFullFields);

  std::string desktop = kFullConfig;
  // 12 is the length of "demo-project". The changed ID shows which file was read now that both
  // exist.
  desktop.replace(desktop.find("demo-project"), 12, "desktop-proj");
  ASSERT_TRUE(tavrolin::WriteTextFile(folder_.File("google-services-desktop.json"), desktop));
  AppOptions given;
  // A caller's record is filled in place and returned itself, so there is nothing to delete here.
  EXPECT_EQ(LoadFromDefaultFiles(&given), &given);
  EXPECT_STREQ(given.project_id(), "desktop-proj");
}

TEST_F(DefaultFilesTest, FillRequiredCopiesOnlyTheMissingRequiredFields) {
  App::SetDefaultConfigPath((folder_.path() + "/").c_str());
  ASSERT_TRUE(tavrolin::WriteTextFile(folder_.File("google-services.json"), kFullConfig));
  LogRecorder log;
  AppOptions options;
  options.set_api_key("own-key");
  EXPECT_TRUE(options.FillRequiredFromDefaults());
  // The file's "AIzaKey" must not replace the key already set. App ID and project ID come from the
  // file, while the other five fields stay empty although the file has values for them.
  EXPECT_EQ(FieldsOf(options),
            (Fields{"", "own-key", "1:123456:android:abc", "", "", "", "", "demo-project"}));
}

TEST_F(DefaultFilesTest, CompleteOptionsAreNotCompletedFromAnyFile) {
  App::SetDefaultConfigPath((folder_.path() + "/").c_str());
  // Text that cannot parse acts as a tripwire: parsing this file would log an error, so the empty
  // log checked below shows that complete options never got that far.
  ASSERT_TRUE(tavrolin::WriteTextFile(folder_.File("google-services.json"), "not json"));
  LogRecorder log;
  AppOptions options;
  options.set_app_id("a");
  options.set_api_key("k");
  options.set_project_id("p");
  EXPECT_TRUE(options.FillRequiredFromDefaults());
  EXPECT_THAT(log.messages(), IsEmpty());
}

TEST_F(DefaultFilesTest, FillRequiredWithoutDefaultsFails) {
  App::SetDefaultConfigPath((folder_.path() + "/").c_str());
  LogRecorder log;
  AppOptions options;
  options.set_api_key("k");
  EXPECT_FALSE(options.FillRequiredFromDefaults());
  const std::vector<std::string> errors = log.messages(kLogLevelError);
  // Guards the indexing below. The errors come from the inside out: the failed file search, then
  // the failed completion, then the final check, whose text names all three required fields
  // although the API key is set.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0], StartsWith("Unable to load Firebase app options (["));
  EXPECT_EQ(errors[1], "Failed to load default options when attempting to populate missing fields");
  EXPECT_EQ(errors[2], "App ID, API key, and Project ID must be specified in App options.");
}

}  // namespace
}  // namespace firebase
