// Linked into every test binary that may write heartbeat files: for the whole run,
// $XDG_DATA_HOME points at a temporary folder, so no test touches the user's real data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "firebase_app/temp_folder.h"

namespace firebase {
namespace {

class IsolatedDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<TempFolder>();
    ASSERT_FALSE(folder_->path().empty());
    setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<TempFolder> folder_;
};

::testing::Environment* const kIsolatedDataHome =
    ::testing::AddGlobalTestEnvironment(new IsolatedDataHome());

}  // namespace
}  // namespace firebase
