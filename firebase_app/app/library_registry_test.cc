/*
 * Tests the library registry mostly through App's public functions, with the user-agent text as
 * the visible result. The registry belongs to the process, so the fixture destroys it around each
 * test, and the table test for user-agent strings also does so before each case.
 */
#include "firebase_app/app/library_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "firebase_app/app/app.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Destroying before the test removes what other code in the process registered; destroying after
// it leaves nothing behind for later tests.
class LibraryRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { DestroyLibraryRegistry(); }
  void TearDown() override { DestroyLibraryRegistry(); }
  LogRecorder log_;
};

TEST_F(LibraryRegistryTest, EmptyRegistryHasEmptyUserAgent) {
  EXPECT_STREQ(App::GetUserAgent(), "");
  EXPECT_EQ(GetLibraryVersion("fire-cpp"), "");
}

// The plugin is registered first but appears last, because the text follows the names and not the
// order of registration. "fire-cpp" precedes "fire-cpp-arch" since a prefix sorts first.
TEST_F(LibraryRegistryTest, BuiltInsAndPluginOrderedByName) {
  App::RegisterLibrary("flutter-fire-core", "4.6.0", nullptr);
  RegisterBuiltInLibraries(nullptr);
  EXPECT_STREQ(App::GetUserAgent(),
               "fire-cpp/13.5.0 fire-cpp-arch/x86_64 fire-cpp-buildsrc/github_action_built "
               "fire-cpp-os/windows fire-cpp-stl/MD flutter-fire-core/4.6.0");
  EXPECT_THAT(log_.messages(), IsEmpty());
}

TEST_F(LibraryRegistryTest, BuiltInsRegisteredOnceUntilDestroyed) {
  RegisterBuiltInLibraries(nullptr);
  // Marks the entry, so the next call would visibly put "13.5.0" back if it registered the
  // built-ins again.
  App::RegisterLibrary("fire-cpp", "changed", nullptr);
  RegisterBuiltInLibraries(nullptr);
  EXPECT_EQ(GetLibraryVersion("fire-cpp"), "changed");
  DestroyLibraryRegistry();
  EXPECT_STREQ(App::GetUserAgent(), "");
  RegisterBuiltInLibraries(nullptr);
  EXPECT_EQ(GetLibraryVersion("fire-cpp"), "13.5.0");
}

// The steps share one registry, so each builds on those before it. Only the change from 13.5.0 to
// 14.0.0 warns: repeating a version changes nothing, and filling in the empty version of "a-lib"
// counts as a first value.
TEST_F(LibraryRegistryTest, ReRegistration) {
  const struct {
    const char* name;
    const char* version;
    const char* user_agent;
    std::vector<std::string> warnings;
  } steps[] = {
      {"fire-cpp", "13.5.0", "fire-cpp/13.5.0", {}},
      {"fire-cpp", "13.5.0", "fire-cpp/13.5.0", {}},
      {"fire-cpp",
       "14.0.0",
       "fire-cpp/14.0.0",
       {"Library fire-cpp is already registered with version 13.5.0. This will be overridden "
        "with version 14.0.0."}},
      {"a-lib", "", "a-lib/ fire-cpp/14.0.0", {}},
      {"a-lib", "1", "a-lib/1 fire-cpp/14.0.0", {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.name) + "/" + step.version);
    // Forgets the warnings of earlier steps, so each step is compared with its own only.
    log_.Clear();
    App::RegisterLibrary(step.name, step.version, nullptr);
    EXPECT_STREQ(App::GetUserAgent(), step.user_agent);
    EXPECT_EQ(log_.messages(kLogLevelWarning), step.warnings);
  }
}

// In "/ // ok/1" the first two tokens hold nothing but slashes and are skipped, leaving "ok/1".
// "bare" and "trail/" both end up with an empty version, shown by the final slash.
TEST_F(LibraryRegistryTest, RegisterFromUserAgentString) {
  const struct {
    const char* text;
    const char* user_agent;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"a/1  b/2", "a/1 b/2"},
      {"  lead/1 ", "lead/1"},
      {"a/1/2", "a/1/2"},
      {"a//2", "a//2"},
      {"//a/1", "a/1"},
      {"bare", "bare/"},
      {"trail/", "trail/"},
      {"/ // ok/1", "ok/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DestroyLibraryRegistry();
    RegisterFromUserAgentString(c.text);
    EXPECT_STREQ(App::GetUserAgent(), c.user_agent);
  }
}

TEST_F(LibraryRegistryTest, FindOuterSdk) {
  // Non-empty start values prove that the function clears both outputs when it finds nothing.
  std::string sdk = "x", version = "y";
  FindOuterSdk(&sdk, &version);
  EXPECT_EQ(sdk, "");
  EXPECT_EQ(version, "");
  // "fire-unity" ranks first, but with an empty version it must be passed over in favour of
  // "fire-cpp".
  App::RegisterLibrary("fire-unity", "", nullptr);
  App::RegisterLibrary("fire-cpp", "13.5.0", nullptr);
  FindOuterSdk(&sdk, &version);
  EXPECT_EQ(sdk, "fire-cpp");
  EXPECT_EQ(version, "13.5.0");
  // Registered last, yet it wins over "fire-cpp": the fixed ranking decides, not the order of
  // registration.
  App::RegisterLibrary("fire-mono", "2", nullptr);
  FindOuterSdk(&sdk, &version);
  EXPECT_EQ(sdk, "fire-mono");
  EXPECT_EQ(version, "2");
}

}  // namespace
}  // namespace firebase
