// Linked into every test binary that may write heartbeat files: for the whole run, the local
// application-data folder is a temporary folder (data_home.h), so no test touches the user's
// real data folder.
// A memory-backed folder is preferred where there is one: heartbeat writes flush to disk, and
// the hand-out operations wait only 300 ms for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "firebase_app/testing/data_home.h"
#include "firebase_app/testing/temp_folder.h"

namespace firebase {
namespace {

class IsolatedDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::error_code error;
    const std::filesystem::path memory_folder = "/dev/shm";  // not absolute on Windows
    if (memory_folder.is_absolute() && std::filesystem::is_directory(memory_folder, error)) {
      folder_ = std::make_unique<TempFolder>(memory_folder.string());
    }
    if (!folder_ || folder_->path().empty()) folder_ = std::make_unique<TempFolder>();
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

::testing::Environment* const kIsolatedDataHome =
    ::testing::AddGlobalTestEnvironment(new IsolatedDataHome());

}  // namespace
}  // namespace firebase
