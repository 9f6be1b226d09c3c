// AppDataDir on POSIX: the XDG base-directory rules for the local data folder, and the private
// mode of the folders it creates.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/testing/scoped_environment.h"
#include "base/testing/temp_folder.h"
#include "firebase_app/files/app_data_dir.h"

namespace firebase {
namespace {

// Points $XDG_DATA_HOME at a fresh temporary folder.
class AppDataDirXdgTest : public testing::Test {
 protected:
  AppDataDirXdgTest() : xdg_("XDG_DATA_HOME", home_.path().c_str()) {}

  // The mask keeps the nine permission bits and the comparison is exact, so 0755 and 0500 both
  // fail; set-id and sticky bits are not looked at.
  static bool IsPrivateFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & 0777) == 0700;
  }

  const std::string& data_home() const { return home_.path(); }

 private:
  // Must stay declared before `xdg_`: members are built in declaration order, and `xdg_` takes its
  // value from this folder's path.
  tavrolin::TempFolder home_;
  tavrolin::ScopedEnvironment xdg_;
};

// Both levels are checked because the parent "a" is created on the way to "b" and could end up
// with a wider mode unnoticed.
TEST_F(AppDataDirXdgTest, CreatedFoldersArePrivate) {
  EXPECT_EQ(AppDataDir("a/b", true), data_home() + "/a/b");
  EXPECT_TRUE(IsPrivateFolder(data_home() + "/a"));
  EXPECT_TRUE(IsPrivateFolder(data_home() + "/a/b"));
}

// Here the data home itself is missing, two levels deep. The preset text in `error` shows that
// success leaves the caller's string alone.
TEST_F(AppDataDirXdgTest, MissingDataHomeIsCreatedPrivate) {
  const std::string missing = data_home() + "/fresh/share";
  tavrolin::ScopedEnvironment fresh_account("XDG_DATA_HOME", missing);
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir("app", true, &error), missing + "/app");
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(IsPrivateFolder(data_home() + "/fresh"));
  EXPECT_TRUE(IsPrivateFolder(missing));
}

TEST_F(AppDataDirXdgTest, OtherCreationFailuresNameThePath) {
  // The unnamed stream is destroyed at the end of the statement, so the file is there before the
  // call. A regular file in mid-path makes creation fail even for root, which a permission bit
  // would not.
  std::ofstream(data_home() + "/file") << "not a folder";
  tavrolin::ScopedEnvironment unusable("XDG_DATA_HOME", data_home() + "/file/share");
  std::string error;
  EXPECT_EQ(AppDataDir("app", true, &error), "");
  EXPECT_EQ(error, "Could not create directory " + data_home() + "/file/share/app");
}

// Unset, empty and relative values all lead to the same fallback. With `false` for creation only
// the path is computed, so /home/someone need not exist.
TEST_F(AppDataDirXdgTest, FallsBackToHomeWhenXdgDataHomeIsNotAbsolute) {
  tavrolin::ScopedEnvironment home("HOME", "/home/someone");
  for (const std::optional<std::string>& xdg :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/data")}) {
    tavrolin::ScopedEnvironment data_home("XDG_DATA_HOME", xdg);
    EXPECT_EQ(AppDataDir("app", false), "/home/someone/.local/share/app");
  }
}

TEST_F(AppDataDirXdgTest, FallsBackToThePasswordDatabaseWithoutHome) {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr) GTEST_SKIP() << "no password database entry for this user";
  // Copied into a string now, since `getpwuid` returns static storage that a later lookup may
  // overwrite.
  const std::string expected = std::string(entry->pw_dir) + "/.local/share/app";
  // The fixture's absolute value would otherwise win, and HOME would not matter.
  tavrolin::ScopedEnvironment no_data_home("XDG_DATA_HOME", std::nullopt);
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative")}) {
    tavrolin::ScopedEnvironment scoped_home("HOME", home);
    EXPECT_EQ(AppDataDir("app", false), expected);
  }
}

}  // namespace
}  // namespace firebase
