#include "firebase_app/app/app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/app/app_initializer.h"
#include "firebase_app/app/app_private.h"
#include "firebase_app/app/app_registry.h"
#include "firebase_app/app/library_registry.h"
#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_controller_test_peer.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {

class AppTestPeer {
 public:
  // Returns once the app's heartbeat worker has run everything scheduled so far.
  static void WaitForHeartbeatWorker(App* app) {
    heartbeat::HeartbeatControllerTestPeer::WaitForWorker(*app->private_->heartbeat_controller);
  }
  // Runs `work` on the app's heartbeat worker; returns at once.
  static void RunOnHeartbeatWorker(App* app, std::function<void()> work) {
    heartbeat::HeartbeatControllerTestPeer::RunOnWorker(*app->private_->heartbeat_controller,
                                                        std::move(work));
  }
};

namespace {

// Deletes `app` once its heartbeat recording has run. (A worker shut down right after the
// recording was scheduled may not have started it yet.)
void DeleteAfterRecording(App* app) {
  AppTestPeer::WaitForHeartbeatWorker(app);
  delete app;
}

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

AppOptions CompleteOptions(const char* api_key = "AIzaSyExampleKey1234") {
  AppOptions options;
  options.set_app_id("1:123:android:abc");
  options.set_api_key(api_key);
  options.set_project_id("demo-project");
  return options;
}

// A configuration file of project "file-project", app "file-app-id", package "com.file".
constexpr char kConfigFile[] = R"({
    "project_info": {"project_id": "file-project"},
    "client": [{"client_info": {"mobilesdk_app_id": "file-app-id",
                "android_client_info": {"package_name": "com.file"}},
                "api_key": [{"current_key": "file-key"}]}]})";

std::string HeartbeatFile(const std::string& file_name) {
  return tavrolin::DataHomeForTesting() + "/firebase-heartbeat/" + file_name;
}

// Reads the record back through a separate storage object for the same id. A failed read marks the
// test as failed but still returns the default record, so the caller's comparison runs too.
heartbeat::StoredHeartbeats StoredFor(const std::string& app_id) {
  Logger logger(&SystemLogger::Get());
  heartbeat::HeartbeatStorage storage(app_id, logger);
  heartbeat::StoredHeartbeats record;
  EXPECT_TRUE(storage.ReadStored(&record));
  return record;
}

// Every test starts and ends with no app and no library registered, and with no default
// configuration files in reach.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder starts empty, so a creation that lacks options fails unless the test writes a
    // file there. The trailing slash keeps a backslash from being appended to the path.
    App::SetDefaultConfigPath((config_folder_.path() + "/").c_str());
    ASSERT_THAT(App::GetApps(), IsEmpty());
  }
  void TearDown() override {
    // Apps go first because they use the library registry. Removing the last app already discards
    // that registry; the explicit call covers tests that registered a library but have no app
    // left.
    app_registry::DestroyAllApps();
    DestroyLibraryRegistry();
    // The path is process-wide and would otherwise keep naming a temporary folder that belongs to
    // this fixture.
    App::SetDefaultConfigPath("");
  }

  LogRecorder log_{kLogLevelDebug};
  tavrolin::TempFolder config_folder_;
};

// The creation order b, default, a, Z differs from the expected list Z, a, b, default, so neither
// insertion order nor plain name order for all four would pass.
TEST_F(AppTest, RegistryOrderAndDefaultApp) {
  const AppOptions options = CompleteOptions();
  App* b = App::Create(options, "b");
  App* default_app = App::Create(options);
  App* a = App::Create(options, "a");
  App* upper = App::Create(options, "Z");
  ASSERT_TRUE(a && b && default_app && upper);
  EXPECT_STREQ(default_app->name(), "__FIRAPP_DEFAULT");
  EXPECT_EQ(App::GetInstance(), default_app);
  EXPECT_EQ(App::GetInstance("a"), a);
  EXPECT_EQ(App::GetInstance("missing"), nullptr);
  EXPECT_THAT(App::GetApps(), ElementsAre(upper, a, b, default_app));
  EXPECT_EQ(app_registry::GetAnyApp(), default_app);
  // Deleting the default app must also clear the default pointer. `GetAnyApp` then falls back to
  // the first map entry, "Z", because uppercase letters sort before lowercase ones.
  delete default_app;
  EXPECT_EQ(App::GetInstance(), nullptr);
  EXPECT_EQ(app_registry::GetAnyApp(), upper);
  EXPECT_THAT(App::GetApps(), ElementsAre(upper, a, b));
}

TEST_F(AppTest, CreateUnderALiveNameReturnsTheFirstApp) {
  App* first = App::Create(CompleteOptions(), "same");
  AppOptions other = CompleteOptions();
  other.set_project_id("other-project");
  // Drops what the first creation logged, so that the exact match below sees just the messages of
  // the second one.
  log_.Clear();
  EXPECT_EQ(App::Create(other, "same"), first);
  EXPECT_STREQ(first->options().project_id(), "demo-project");
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("App same already created, options will not be applied."));
  EXPECT_THAT(App::GetApps(), ElementsAre(first));
}

// Quotes and backslashes in a name are escaped in the log lines that name it (control bytes
// too, see EscapedText), so that the name reads back unambiguously.
TEST_F(AppTest, NamesInLogLinesAreEscaped) {
  App* first = App::Create(CompleteOptions(), "say \"hi\" \\");
  log_.Clear();
  EXPECT_EQ(App::Create(CompleteOptions(), "say \"hi\" \\"), first);
  EXPECT_THAT(log_.messages(kLogLevelError),
              ElementsAre("App say \\\"hi\\\" \\\\ already created, options will not be applied."));
}

// A name holding a line break cannot forge a log line of its own in the line that says where its
// options were completed from.
TEST_F(AppTest, NameInTheCompletionLineIsEscaped) {
  ASSERT_TRUE(tavrolin::WriteTextFile(config_folder_.File("google-services.json"), kConfigFile));
  AppOptions options = CompleteOptions();
  options.set_app_id("");
  ASSERT_NE(App::Create(options, "a\nINFO: forged \"b\""), nullptr);
  EXPECT_THAT(log_.messages(kLogLevelInfo),
              Contains("Options of app a\\nINFO: forged \\\"b\\\" completed from " +
                       config_folder_.File("google-services.json")));
}

// A name handed over becomes the new app's own, without a copy, cut at its first NUL byte as a
// name given as text is; when no app is made of it (the name is taken, an option is missing),
// the caller keeps it unchanged.
TEST_F(AppTest, ANameHandedOverBecomesTheNewAppsOwnOrStaysWithTheCaller) {
  std::string taken(1000, 't');
  const char* taken_bytes = taken.data();
  App* app = App::Create(CompleteOptions(), std::move(taken), nullptr);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->name(), taken_bytes) << "the name was copied";
  EXPECT_EQ(std::string(app->name()), std::string(1000, 't'));

  std::string with_nul("cut\0after", 9);
  App* cut = App::Create(CompleteOptions(), std::move(with_nul), nullptr);
  ASSERT_NE(cut, nullptr);
  EXPECT_STREQ(cut->name(), "cut");
  EXPECT_EQ(App::GetInstance("cut"), cut);

  AppOptions incomplete = CompleteOptions();
  incomplete.set_app_id("");
  for (const auto& [options, name] : {std::pair{CompleteOptions(), std::string("cut\0again", 9)},
                                      std::pair{incomplete, std::string("kept")}}) {
    std::string given = name;
    App::Create(options, std::move(given), nullptr);
    EXPECT_EQ(given, name);
  }
  EXPECT_THAT(App::GetApps(), ElementsAre(cut, app));
}

// Each thread writes its own vector element and the vector is not resized meanwhile, so the
// results need no lock. Four null results would match a null lookup, which is why the count of one
// app is checked as well.
TEST_F(AppTest, ConcurrentCreatesOfOneNameMakeOneApp) {
  std::vector<App*> results(4);
  std::vector<std::thread> threads;
  for (App*& result : results) {
    threads.emplace_back([&result] { result = App::Create(CompleteOptions(), "racy"); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_THAT(results, ::testing::Each(App::GetInstance("racy")));
  EXPECT_EQ(App::GetApps().size(), 1u);
}

TEST_F(AppTest, MissingRequiredOptionWithoutDefaultsCreatesNothing) {
  AppOptions options = CompleteOptions();
  options.set_app_id("");
  EXPECT_EQ(App::Create(options, "incomplete"), nullptr);
  EXPECT_THAT(App::GetApps(), IsEmpty());
  // An empty user agent shows that the failed creation left no library registered, not even the
  // built-in ones.
  EXPECT_STREQ(App::GetUserAgent(), "");
  EXPECT_THAT(log_.messages(kLogLevelError),
              Contains("App ID, API key, and Project ID must be specified in App options."));
  // Creation without options depends wholly on the default files, and the folder has none.
  EXPECT_EQ(App::Create(), nullptr);
}

TEST_F(AppTest, MissingRequiredOptionIsCompletedFromTheDefaultFile) {
  ASSERT_TRUE(tavrolin::WriteTextFile(config_folder_.File("google-services.json"), kConfigFile));
  AppOptions options = CompleteOptions();
  options.set_app_id("");
  App* app = App::Create(options, "completed");
  ASSERT_NE(app, nullptr);
  EXPECT_STREQ(app->options().app_id(), "file-app-id");
  EXPECT_STREQ(app->options().api_key(), "AIzaSyExampleKey1234");
  EXPECT_STREQ(app->options().package_name(), "");

  App* from_file = App::Create();
  ASSERT_NE(from_file, nullptr);
  EXPECT_STREQ(from_file->options().package_name(), "com.file");
}

TEST_F(AppTest, CreationLogsAndMasksTheApiKey) {
  App* app = App::Create(CompleteOptions("AIzaSyExampleKey1234"), "logged");
  const std::vector<std::string> debug = log_.messages(kLogLevelDebug);
  char address[16];
  snprintf(address, sizeof(address), "0x%08x",
           static_cast<unsigned int>(reinterpret_cast<uintptr_t>(app) & 0xFFFFFFFFu));
  EXPECT_THAT(debug, Contains("Creating Firebase App logged for Firebase C++ 13.5.0"));
  EXPECT_THAT(debug, Contains("Validating semaphore creation."));
  EXPECT_THAT(debug, Contains("Added app name=logged: options, api_key=****1234, "
                              "app_id=1:123:android:abc, database_url=, messaging_sender_id=, "
                              "storage_bucket=, project_id=demo-project (" +
                              std::string(address) + ")"));
  for (const std::string& message : log_.messages()) {
    EXPECT_THAT(message, Not(HasSubstr("AIzaSyExampleKey")));
  }
  delete app;
  EXPECT_THAT(log_.messages(kLogLevelDebug),
              Contains("Deleting app logged (" + std::string(address) + ")"));
}

TEST_F(AppTest, HeartbeatIsRecordedUnderThePackageAndAppName) {
  App::RegisterLibrary("flutter-fire-core", "4.6.0", nullptr);
  AppOptions options = CompleteOptions();
  options.set_package_name("x.y");
  App* with_package = App::Create(options);
  App* without_package = App::Create(CompleteOptions(), "hb");
  // The heartbeat id is the package name, a dot and the app name, and the file name drops the
  // dots: "x.y.__FIRAPP_DEFAULT" becomes "xy__FIRAPP_DEFAULT", and ".hb" becomes "hb".
  EXPECT_TRUE(fs::is_regular_file(HeartbeatFile("heartbeats-xy__FIRAPP_DEFAULT")));
  EXPECT_TRUE(fs::is_regular_file(HeartbeatFile("heartbeats-hb")));
  // Has to be read before the deletions, because removing the last app discards the registry that
  // the user agent is built from.
  const std::string user_agent = App::GetUserAgent();
  DeleteAfterRecording(with_package);
  DeleteAfterRecording(without_package);
  const std::string today = heartbeat::DateProviderImpl().CurrentDate();
  const heartbeat::StoredHeartbeats expected{today, {{user_agent, {today}}}};
  EXPECT_EQ(StoredFor("x.y.__FIRAPP_DEFAULT"), expected);
  EXPECT_EQ(StoredFor(".hb"), expected);
  EXPECT_EQ(user_agent,
            "fire-cpp/13.5.0 fire-cpp-arch/x86_64 fire-cpp-buildsrc/github_action_built "
            "fire-cpp-os/windows fire-cpp-stl/MD flutter-fire-core/4.6.0");
}

TEST_F(AppTest, RecreationOnTheSameDayLeavesTheFileUnchanged) {
  DeleteAfterRecording(App::Create(CompleteOptions(), "again"));
  const std::string before = tavrolin::ReadTextFile(HeartbeatFile("heartbeats-again"));
  ASSERT_FALSE(before.empty());
  App::RegisterLibrary("new-library", "1", nullptr);
  DeleteAfterRecording(App::Create(CompleteOptions(), "again"));
  EXPECT_EQ(tavrolin::ReadTextFile(HeartbeatFile("heartbeats-again")), before);
}

TEST_F(AppTest, RemovingTheLastAppDiscardsTheLibraryRegistry) {
  App::RegisterLibrary("flutter-fire-core", "4.6.0", nullptr);
  App* first = App::Create(CompleteOptions(), "first");
  App* second = App::Create(CompleteOptions(), "second");
  delete first;
  // One app is still alive, so the registered library must have survived the first deletion.
  EXPECT_EQ(GetLibraryVersion("flutter-fire-core"), "4.6.0");
  delete second;
  EXPECT_STREQ(App::GetUserAgent(), "");
  // The new app brings back the built-in entries such as "fire-cpp", but not a library that was
  // registered before the registry was discarded.
  App::Create(CompleteOptions(), "third");
  EXPECT_EQ(GetLibraryVersion("flutter-fire-core"), "");
  EXPECT_EQ(GetLibraryVersion("fire-cpp"), "13.5.0");
}

TEST_F(AppTest, NameThatIsNotUtf8LeavesNothingRegistered) {
  // The byte 0xFF cannot occur in well-formed UTF-8, so the name can't be converted and creation
  // throws after it has begun.
  EXPECT_THROW(App::Create(CompleteOptions(), "bad\xff"), std::range_error);
  EXPECT_THAT(App::GetApps(), IsEmpty());
}

// App initializers see each app created and removed, under the registry lock.
int g_created_calls = 0;
// The counters run for the whole process and rise with every test that creates or deletes an app,
// so tests compare differences, not absolute values.
int g_destroyed_calls = 0;
// A namespace-scope object, so it stays registered across all the tests in this program.
AppInitializer g_initializer(
    "app_test_module",
    [](App* app) {
      ++g_created_calls;
      EXPECT_EQ(App::GetInstance(app->name()), app);  // the registry lock is recursive
      return kInitResultSuccess;
    },
    [](App*) { ++g_destroyed_calls; });

TEST_F(AppTest, AppInitializersRunOnCreationAndRemoval) {
  const int created = g_created_calls;
  const int destroyed = g_destroyed_calls;
  delete App::Create(CompleteOptions(), "initialized");
  EXPECT_EQ(g_created_calls, created + 1);
  EXPECT_EQ(g_destroyed_calls, destroyed + 1);
}

// A rolled-back creation (no heartbeat controller could be built) leaves the library registry as
// it found it, also when no other app lives.
TEST_F(AppTest, RolledBackCreationLeavesTheLibraryRegistryAsItWas) {
  App::RegisterLibrary("flutter-fire-core", "4.6.0", nullptr);
  EXPECT_THROW(App::Create(CompleteOptions(), "bad\xff"), std::range_error);
  // Exactly the one library registered beforehand may remain; the built-in entries that the failed
  // creation added must be gone again.
  EXPECT_STREQ(App::GetUserAgent(), "flutter-fire-core/4.6.0");

  ASSERT_NE(App::Create(CompleteOptions(), "live"), nullptr);
  // With a live app the built-in entries belong to that app too, so this time the rollback must
  // leave them in place.
  const std::string with_live_app = App::GetUserAgent();
  EXPECT_THROW(App::Create(CompleteOptions(), "bad\xff"), std::range_error);
  EXPECT_EQ(App::GetUserAgent(), with_live_app);
}

// An app deleted while the app registry lock is held (here by an app initializer, while another
// app is added) stops its heartbeat worker, whose recording is due, without waiting for that
// lock. Run in a child process, so that a deadlock fails the test instead of hanging it.
TEST_F(AppTest, DeletingAnAppUnderTheRegistryLockDoesNotDeadlock) {
  tavrolin::ChildProcess child([] {
    AppInitializer deleting_initializer(
        "app_test_deleting_module",
        [](App* app) {
          if (std::strcmp(app->name(), "adding") == 0) {
            delete App::Create(CompleteOptions(), "deleted");
          }
          return kInitResultSuccess;
        },
        nullptr);
    App* adding = App::Create(CompleteOptions(), "adding");
    const bool deleted = adding != nullptr && App::GetInstance("deleted") == nullptr;
    delete adding;  // while its initializer lives (on Windows the run shares this process)
    return deleted ? 0 : 1;
  });
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
}

// While an app is being deleted its heartbeat worker may still be at work (here: work that waits
// for the app to be unregistered): no lookup and no App::Create of its name hands the app out
// then. Were the app unregistered only after its worker stopped, the deletion would never end;
// run in a child process, so that this fails the test instead of hanging it.
TEST_F(AppTest, DeletedAppIsUnregisteredBeforeItsWorkerStops) {
  tavrolin::ChildProcess child([] {
    App* deleted = App::Create(CompleteOptions(), "being-deleted");
    if (!deleted) return 1;
    bool created_anew = false;
    AppTestPeer::RunOnHeartbeatWorker(deleted, [deleted, &created_anew] {
      while (App::GetInstance("being-deleted") == deleted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      App* again = App::Create(CompleteOptions(), "being-deleted");
      created_anew = again != nullptr && again != deleted;
      delete again;
    });
    delete deleted;
    return created_anew ? 0 : 2;
  });
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
}

}  // namespace
}  // namespace firebase
