// Linked into every test binary that links the test helpers (tavrolin_base_testing): the local
// application-data folder (data_home.h) is a temporary folder for the whole run, and a fresh one
// inside that for each test, so no test touches the user's real data folder, and no test sees
// what an earlier test of the same process left there (the Windows suite runs a binary's tests in
// one process). A memory-backed folder is preferred where there is one: the app core's heartbeat
// writes flush to disk, and its hand-out operations wait only 300 ms for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/testing/data_home.h"
#include "base/testing/temp_folder.h"

namespace tavrolin {
namespace {

// A fresh folder, memory-backed where the system has one; its path is empty on failure.
std::unique_ptr<TempFolder> NewDataFolder() {
  std::error_code error;
  const std::filesystem::path memory_folder = "/dev/shm";  // not absolute on Windows
  if (memory_folder.is_absolute() && std::filesystem::is_directory(memory_folder, error)) {
    auto folder = std::make_unique<TempFolder>(memory_folder.string());
    if (!folder->path().empty()) return folder;
  }
  return std::make_unique<TempFolder>();
}

// The folder for the whole run: what runs between tests (an environment's tear-down, a thread
// that outlives its test) writes there too.
class IsolatedDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = NewDataFolder();
    ASSERT_FALSE(folder_->path().empty());
    ASSERT_TRUE(SetDataHomeForTesting(folder_->path()));
  }
  void TearDown() override {
    RestoreDataHomeForTesting();
    folder_.reset();
  }

 private:
  std::unique_ptr<TempFolder> folder_;
};

// A folder of each test's own, from before its fixture is made until after it is gone.
class DataHomePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    folder_ = NewDataFolder();
    EXPECT_FALSE(folder_->path().empty());
    scoped_.emplace(folder_->path());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    scoped_.reset();
    folder_.reset();
  }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::optional<ScopedDataHome> scoped_;
};

::testing::Environment* const kIsolatedDataHome =
    ::testing::AddGlobalTestEnvironment(new IsolatedDataHome());

// Registered at start-up, before main: the listener list takes ownership.
const bool kDataHomePerTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DataHomePerTest());
  return true;
}();

}  // namespace
}  // namespace tavrolin
