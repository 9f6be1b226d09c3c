// AppDataDir below a local application-data folder of the test's own (SetDataHomeForTesting):
// the cases every platform shares. The platform's own lookup rules are checked beside it
// (app_data_dir_xdg_test.cc, app_data_dir_known_folder_test.cc).
#include "firebase_app/files/app_data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"

namespace firebase {
namespace {

namespace fs = std::filesystem;

// Paths of the tests are UTF-8, as the app core's are.
fs::path Path(const std::string& utf8) { return fs::u8path(utf8); }

// The names of the entries of the folder `utf8`, in UTF-8.
std::vector<std::string> EntryNames(const std::string& utf8) {
  std::vector<std::string> names;
  // The iteration order is unspecified, so an exact comparison of the result suits folders with a
  // single entry, as in the tests below.
  for (const fs::directory_entry& entry : fs::directory_iterator(Path(utf8))) {
    names.push_back(entry.path().filename().u8string());
  }
  return names;
}

// Points the application-data folder at a fresh folder while the test runs.
class AppDataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    saved_ = tavrolin::DataHomeForTesting();
    ASSERT_TRUE(tavrolin::SetDataHomeForTesting(home_.path()));
  }
  void TearDown() override { EXPECT_TRUE(tavrolin::SetDataHomeForTesting(saved_)); }

  const std::string& data_home() const { return home_.path(); }

 private:
  tavrolin::TempFolder home_;
  std::string saved_;
};

TEST_F(AppDataDirTest, CreatesNestedFoldersAndFindsThemAgain) {
  // All three spellings split into "a" and "b". The first pass creates the folders, and the later
  // ones find them there, which has to count as success too.
  for (const char* name : {"a/b", "a//b/", "/a/b"}) {
    // A marker value: comparing it afterwards shows that success leaves *error alone, which an
    // empty string could not tell from a cleared one.
    std::string error = "untouched";
    EXPECT_EQ(AppDataDir(name, true, &error), data_home() + "/a/b") << name;
    EXPECT_EQ(error, "untouched") << name;
  }
  EXPECT_TRUE(fs::is_directory(Path(data_home() + "/a/b")));
}

TEST_F(AppDataDirTest, NonAsciiNamesAreCreatedUnderTheirOwnName) {
  const std::string name = "Caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC";  // Café/日本
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir(name.c_str(), true, &error), data_home() + "/" + name);
  EXPECT_EQ(error, "untouched");
  // Listing the disk checks the stored names themselves. The returned path alone would look right
  // even if a folder had been created under a wrongly converted name.
  EXPECT_EQ(EntryNames(data_home()), std::vector<std::string>{"Caf\xC3\xA9"});
  EXPECT_EQ(EntryNames(data_home() + "/Caf\xC3\xA9"),
            std::vector<std::string>{"\xE6\x97\xA5\xE6\x9C\xAC"});
}

// A user whose name is not ASCII has such a data folder.
TEST_F(AppDataDirTest, NonAsciiDataFolderRoundTrips) {
  const std::string user_folder = data_home() + "/Zo\xC3\xAB \xE5\xB1\xB1";  // Zoë 山
  ASSERT_TRUE(fs::create_directory(Path(user_folder)));
  ASSERT_TRUE(tavrolin::SetDataHomeForTesting(user_folder));
  std::string error = "untouched";
  EXPECT_EQ(AppDataDir("app", true, &error), user_folder + "/app");
  EXPECT_EQ(AppDataDir("later", false, &error), user_folder + "/later");
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(fs::is_directory(Path(user_folder + "/app")));
}

TEST_F(AppDataDirTest, PlainFileInTheWayIsAnError) {
  ASSERT_TRUE(tavrolin::WriteTextFile(data_home() + "/blocked", "not a folder"));
  std::string error;
  EXPECT_EQ(AppDataDir("blocked/inner", true, &error), "");
  EXPECT_EQ(error,
            "Could not create directory " + data_home() + "/blocked: non-directory already exists");
}

TEST_F(AppDataDirTest, WithoutCreateNothingIsTouchedAndTheNameIsKept) {
  std::string error = "untouched";
  // With creation the same name would come back as "/x/y". Here the double and the trailing slash
  // survive, because the name is never split.
  EXPECT_EQ(AppDataDir("x//y/", false, &error), data_home() + "/x//y/");
  EXPECT_EQ(error, "untouched");
  EXPECT_TRUE(fs::is_empty(Path(data_home())));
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
    // The name is checked before the two modes part, so both have to give the same message.
    for (bool should_create : {false, true}) {
      std::string error;
      EXPECT_EQ(AppDataDir(test_case.name, should_create, &error), "");
      EXPECT_EQ(error, test_case.error);
    }
  }
  // Half of the calls above asked for creation, so an empty folder shows that the rejection came
  // before any folder was made.
  EXPECT_TRUE(fs::is_empty(Path(data_home())));
}

TEST(SplitOnSeparatorTest, SkipsEmptyParts) {
  const struct {
    const char* text;
    std::vector<std::string> parts;
  } kCases[] = {
      {"a/b", {"a", "b"}}, {"a//b/", {"a", "b"}}, {"//a", {"a"}},
      {"abc", {"abc"}},    {"///", {}},           {"", {}},
  };
  // The text is printed on a mismatch, since the failing line is the same for every case.
  for (const auto& test_case : kCases) {
    EXPECT_EQ(SplitOnSeparator(test_case.text, '/'), test_case.parts) << test_case.text;
  }
}

}  // namespace
}  // namespace firebase
