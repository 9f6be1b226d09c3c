/*
 * Checks registration, call order, switching and lookup of app initializers by running them on a
 * dummy app pointer. The callbacks append to one shared call list, and a recorder captures the
 * log; the tests compare both with exact expected texts. The fixture empties the list and the
 * registry before each test, so neither carries over.
 */
#include "firebase_app/app/app_initializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebase_app/app/app_initializer_test_peer.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

// Each test registers records of its own, local to it; the fixture empties the process-wide
// registry before and after, so every test starts from an empty registry, in any order.

App* const kApp = reinterpret_cast<App*>(0x1234);

// A process-wide list, because the callbacks are plain function pointers and cannot carry a
// pointer to the fixture.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

InitResult CreatedA(App* app) {
  EXPECT_EQ(app, kApp);
  Calls().push_back("created a");
  return kInitResultSuccess;
}
// Returns a failure so that a test can see it stored as given, and see that "destroyed b" still
// runs after a failed creation.
InitResult CreatedB(App*) {
  Calls().push_back("created b");
  return kInitResultFailedMissingDependency;
}
void DestroyedA(App* app) {
  EXPECT_EQ(app, kApp);
  Calls().push_back("destroyed a");
}
void DestroyedB(App*) { Calls().push_back("destroyed b"); }

class AppInitializerTest : public testing::Test {
 protected:
  AppInitializerTest() {
    AppInitializerTestPeer::UnregisterAll();
    Calls().clear();
  }
  // By now the records local to the test body are gone and the map still points at them; emptying
  // it reads no record and keeps the next test from reaching them.
  ~AppInitializerTest() override { AppInitializerTestPeer::UnregisterAll(); }

  LogRecorder log_{kLogLevelDebug};
};

TEST_F(AppInitializerTest, WithoutInitializersResultsStayEmptyAndNothingRuns) {
  // The stale entry shows that results are cleared even when no registry exists.
  AppInitializer::ResultMap results{{"stale", kInitResultSuccess}};
  AppInitializer::RunAppCreated(kApp, &results);
  AppInitializer::RunAppDestroyed(kApp);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(AppInitializer::IsEnabled("anything"));
  AppInitializer::EnableAll(true);
  // With no registry, EnableAll returns before its first log line.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(AppInitializerTest, RunsEnabledInitializersInNameOrder) {
  // Registered out of name order; "m.disabled" and the one without functions sit between.
  AppInitializer b("m.b", CreatedB, DestroyedB);
  AppInitializer a("m.a", CreatedA, DestroyedA);
  // Shares its callbacks with "m.a", so running it by mistake would show as a second "created a".
  AppInitializer disabled("m.ab_disabled", CreatedA, DestroyedA, false);
  AppInitializer no_functions("m.ac_no_functions", nullptr, nullptr);
  EXPECT_EQ(log_.messages(), (std::vector<std::string>{
                         "Registered app initializer m.b (enabled: 1)",
                         "Registered app initializer m.a (enabled: 1)",
                         "Registered app initializer m.ab_disabled (enabled: 0)",
                         "Registered app initializer m.ac_no_functions (enabled: 1)",
                     }));

  AppInitializer::ResultMap results;
  AppInitializer::RunAppCreated(kApp, &results);
  AppInitializer::RunAppDestroyed(kApp);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"created a", "created b", "destroyed a", "destroyed b"}));
  // The disabled module has no entry at all, while the one with null functions counts as a
  // success. "m.a" sorts first as a prefix of the "m.a..." names, and "m.b" last.
  EXPECT_EQ(results, (AppInitializer::ResultMap{
                         {"m.a", kInitResultSuccess},
                         {"m.ac_no_functions", kInitResultSuccess},
                         {"m.b", kInitResultFailedMissingDependency},
                     }));
  Calls().clear();
  AppInitializer::RunAppCreated(kApp, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"created a", "created b"}));
}

TEST_F(AppInitializerTest, SecondRecordUnderSameNameIsIgnored) {
  AppInitializer first("dup.module", CreatedA, nullptr);
  AppInitializer second("dup.module", CreatedB, nullptr);
  EXPECT_EQ(log_.messages().back(),
            "dup.module is already registered for callbacks on app initialization,  ignoring.");
  EXPECT_EQ(log_.lines().back().first, kLogLevelWarning);
  // Switching everything off and then one name on shows which record the map holds: had the second
  // replaced the first, the list would read "created b".
  AppInitializer::EnableAll(false);
  AppInitializer::EnableByName("dup.module", true);
  AppInitializer::RunAppCreated(kApp, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"created a"}));
  AppInitializer::EnableAll(true);
}

TEST_F(AppInitializerTest, EnablingAndDisabling) {
  AppInitializer x("toggle.x", nullptr, DestroyedA);
  AppInitializer y("toggle.y", nullptr, DestroyedB);
  AppInitializer::EnableAll(false);
  // The later call wins for the record it names, so only y is left enabled.
  AppInitializer::EnableByName("toggle.y", true);
  EXPECT_FALSE(AppInitializer::IsEnabled("toggle.x"));
  EXPECT_TRUE(AppInitializer::IsEnabled("toggle.y"));
  AppInitializer::RunAppDestroyed(kApp);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"destroyed b"}));

  log_.Clear();
  AppInitializer::EnableByName("toggle.x", false);
  AppInitializer::EnableByName("toggle.missing", true);
  AppInitializer::EnableByName("toggle.missing", false);
  EXPECT_FALSE(AppInitializer::IsEnabled("toggle.missing"));
  AppInitializer::EnableByName("toggle.x", true);
  EXPECT_TRUE(AppInitializer::IsEnabled("toggle.x"));
  const std::vector<std::string> by_name{
      "Disabling app initializer toggle.x",
      "App initializer toggle.missing not found, failed to enable.",
      "App initializer toggle.missing not found, failed to enable.",
      "Enabling app initializer toggle.x",
  };
  // Four lines for four EnableByName calls: the IsEnabled calls made in between log nothing.
  EXPECT_EQ(log_.messages(), by_name);

  log_.Clear();
  AppInitializer::EnableAll(false);
  EXPECT_FALSE(AppInitializer::IsEnabled("toggle.y"));
  // EnableAll logs one heading and then a line per record in name order, so with x and y
  // registered the last line names y.
  EXPECT_EQ(log_.messages().front(), "Disabling all app initializers");
  EXPECT_EQ(log_.messages().back(), "Disable toggle.y");
  AppInitializer::EnableAll(true);
  EXPECT_EQ(log_.messages().back(), "Enable toggle.y");
  EXPECT_TRUE(AppInitializer::IsEnabled("toggle.x"));
}

}  // namespace
}  // namespace firebase
