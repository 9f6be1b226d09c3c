// A test binary that links the test helpers runs each test in a data home of its own: the tests
// of every suite rely on it to keep the user's application-data folder untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/environment.h"
#include "base/testing/data_home.h"

namespace tavrolin {
namespace {

#ifdef _WIN32
constexpr char kDataHomeVariable[] = "LOCALAPPDATA";
#else
constexpr char kDataHomeVariable[] = "XDG_DATA_HOME";
#endif

TEST(IsolatedDataHomeTest, EachTestStartsInAnEmptyFolderOfItsOwn) {
  const std::string home = DataHomeForTesting();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(EnvironmentValue(kDataHomeVariable), home);
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_TRUE(std::filesystem::is_empty(home));
}

}  // namespace
}  // namespace tavrolin
