#include "firebase_app/files/file_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "base/testing/temp_folder.h"

namespace firebase {
namespace {

using Outcome = FileLock::Outcome;

// No wait: each attempt is tried once, so the outcome does not depend on the machine's speed.
constexpr std::chrono::milliseconds kNoWait(0);

// A lock file and a folder, each locked as the process's other FileLock objects would lock it.
class FileLockTest : public ::testing::TestWithParam<bool> {
 protected:
  // Takes the lock under test with `lock`.
  Outcome Take(FileLock* lock, const std::atomic<bool>* give_up = nullptr) const {
    return GetParam() ? lock->AcquireFolder(folder_.path(), kNoWait, give_up)
                      : lock->Acquire(folder_.File("lock"), kNoWait, give_up);
  }

  // Takes the lock under test on a thread of its own, which then releases it.
  Outcome TakeOnAnotherThread() const {
    Outcome outcome = Outcome::kUnavailable;
    std::thread([&] {
      FileLock lock;
      outcome = Take(&lock);
    }).join();
    return outcome;
  }

  const tavrolin::TempFolder folder_;  // the suite may run in several build trees at once
};

// A second FileLock of the process waits for the first, on the thread that holds the lock (a
// Windows mutex alone would let it in) as on another; once the first is gone, it is had.
TEST_P(FileLockTest, KeepsOutTheProcessesOtherHoldersUntilReleased) {
  auto held = std::make_unique<FileLock>();
  ASSERT_EQ(Take(held.get()), Outcome::kLocked);
  FileLock same_thread;
  EXPECT_EQ(Take(&same_thread), Outcome::kTimedOut);
  FileLock given_up;
  const std::atomic<bool> give_up{true};
  EXPECT_EQ(Take(&given_up, &give_up), Outcome::kGivenUp);
  EXPECT_EQ(TakeOnAnotherThread(), Outcome::kTimedOut);
  held.reset();
  FileLock after_release;
  EXPECT_EQ(Take(&after_release), Outcome::kLocked);
  EXPECT_EQ(TakeOnAnotherThread(), Outcome::kTimedOut);
}

INSTANTIATE_TEST_SUITE_P(LockFileAndFolder, FileLockTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Folder" : "LockFile");
                         });

}  // namespace
}  // namespace firebase
