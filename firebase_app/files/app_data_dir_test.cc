#include "firebase_app/files/app_data_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace firebase {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object (unset when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> old_;
};

// Points $XDG_DATA_HOME at a fresh temporary folder, removed afterwards.
class AppDataDirTest : public testing::Test {
 protected:
  AppDataDirTest() : data_home_(MakeTemporaryFolder()), xdg_("XDG_DATA_HOME", data_home_.c_str()) {}
  ~AppDataDirTest() override { fs::remove_all(data_home_); }

  static std::string MakeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "app_data_dir_test.XXXXXX").string();
    EXPECT_NE(mkdtemp(&pattern[0]), nullptr);
    return pattern;
  }

  static bool IsPrivateFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & 0777) == 0700;
  }

  const std::string data_home_;
  ScopedEnv xdg_;
};

TEST_F(AppDataDirTest, CreatesNestedFoldersAndFindsThemAgain) {
  for (const char* name : {"a/b", "a//b/", "/a/b"}) {
    std::string error = "untouched";
    EXPECT_EQ(AppDataDir(name, true, &error), data_home_ + "/a/b") << name;
    EXPECT_EQ(error, "untouched") << name;
  }
  EXPECT_TRUE(IsPrivateFolder(data_home_ + "/a"));
  EXPECT_TRUE(IsPrivateFolder(data_home_ + "/a/b"));
}

TEST_F(AppDataDirTest, NonAsciiNamesAreCreatedAsUtf8) {
  const std::string name = "Caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC";  // Café/日本
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir(name.c_str(), true, &error), data_home_ + "/" + name);
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(IsPrivateFolder(data_home_ + "/" + name));
}

TEST_F(AppDataDirTest, PlainFileInTheWayIsAnError) {
  std::ofstream(data_home_ + "/blocked") << "not a folder";
  std::string error;
  EXPECT_EQ(AppDataDir("blocked/inner", true, &error), "");
  EXPECT_EQ(error,
            "Could not create directory " + data_home_ + "/blocked: non-directory already exists");
}

TEST_F(AppDataDirTest, MissingDataHomeIsCreatedPrivate) {
  const std::string missing = data_home_ + "/fresh/share";
  ScopedEnv fresh_account("XDG_DATA_HOME", missing.c_str());
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir("app", true, &error), missing + "/app");
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(IsPrivateFolder(data_home_ + "/fresh"));
  EXPECT_TRUE(IsPrivateFolder(missing));
}

TEST_F(AppDataDirTest, OtherCreationFailuresNameThePath) {
  std::ofstream(data_home_ + "/file") << "not a folder";
  ScopedEnv unusable("XDG_DATA_HOME", (data_home_ + "/file/share").c_str());
  std::string error;
  EXPECT_EQ(AppDataDir("app", true, &error), "");
  EXPECT_EQ(error, "Could not create directory " + data_home_ + "/file/share/app");
}

TEST_F(AppDataDirTest, WithoutCreateNothingIsTouchedAndTheNameIsKept) {
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir("x//y/", false, &error), data_home_ + "/x//y/");
  EXPECT_EQ(error, "untouched");
  EXPECT_FALSE(fs::exists(data_home_ + "/x"));
}

TEST_F(AppDataDirTest, BadNamesAreRejected) {
  const struct {
    const char* name;
    const char* error;
  } kCases[] = {
      {nullptr, "AppDataDir failed: no app_name provided"},
      {"", "AppDataDir failed: no app_name provided"},
      {"a\\b", "AppDataDir failed: app_name should not contain backward slashes"},
  };
  for (const auto& test_case : kCases) {
    for (bool should_create : {false, true}) {
      std::string error;
      EXPECT_EQ(AppDataDir(test_case.name, should_create, &error), "");
      EXPECT_EQ(error, test_case.error);
    }
  }
  EXPECT_TRUE(fs::is_empty(data_home_));
}

TEST_F(AppDataDirTest, FallsBackToHomeWhenXdgDataHomeIsNotAbsolute) {
  ScopedEnv home("HOME", "/home/someone");
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    ScopedEnv data_home("XDG_DATA_HOME", xdg);
    EXPECT_EQ(AppDataDir("app", false), "/home/someone/.local/share/app");
  }
}

TEST_F(AppDataDirTest, FallsBackToThePasswordDatabaseWithoutHome) {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr) GTEST_SKIP() << "no password database entry for this user";
  const std::string expected = std::string(entry->pw_dir) + "/.local/share/app";
  ScopedEnv no_data_home("XDG_DATA_HOME", nullptr);
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
    ScopedEnv scoped_home("HOME", home);
    EXPECT_EQ(AppDataDir("app", false), expected);
  }
}

TEST(SplitOnSeparatorTest, SkipsEmptyParts) {
  const struct {
    const char* text;
    std::vector<std::string> parts;
  } kCases[] = {
      {"a/b", {"a", "b"}}, {"a//b/", {"a", "b"}}, {"//a", {"a"}},
      {"abc", {"abc"}},    {"///", {}},           {"", {}},
  };
  for (const auto& test_case : kCases) {
    EXPECT_EQ(SplitOnSeparator(test_case.text, '/'), test_case.parts) << test_case.text;
  }
}

}  // namespace
}  // namespace firebase
