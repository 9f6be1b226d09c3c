#include "base/thread_checker.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/testing/check_recorder.h"

namespace tavrolin {
namespace {

#ifdef NDEBUG
constexpr bool kChecked = false;  // Release builds check nothing: every thread is valid.
#else
constexpr bool kChecked = true;
#endif

bool ValidOnAnotherThread(const ThreadChecker& checker) {
  bool valid = false;
  std::thread([&] { valid = checker.CalledOnValidThread(); }).join();
  return valid;
}

TEST(ThreadCheckerTest, ValidOnlyOnTheConstructingThread) {
  ThreadChecker checker;
  EXPECT_TRUE(checker.CalledOnValidThread());
  EXPECT_EQ(ValidOnAnotherThread(checker), !kChecked);
  EXPECT_TRUE(checker.CalledOnValidThread());
}

TEST(ThreadCheckerTest, CheckFailsOnAnotherThread) {
  CheckRecorder recorder;
  ThreadChecker checker;
  checker.Check();
  EXPECT_EQ(recorder.failures(), 0);
  std::thread([&checker] { checker.Check(); }).join();
  EXPECT_EQ(recorder.failures(), kChecked ? 1 : 0);
}

// A detached checker belongs to the next thread that asks, and no longer to the one that made it.
TEST(ThreadCheckerTest, DetachedCheckerBindsToTheNextThread) {
  ThreadChecker checker;
  checker.Detach();
  std::thread([&checker] {
    EXPECT_TRUE(checker.CalledOnValidThread());
    EXPECT_TRUE(checker.CalledOnValidThread());
  }).join();
  EXPECT_EQ(checker.CalledOnValidThread(), !kChecked);
  checker.Detach();
  EXPECT_TRUE(checker.CalledOnValidThread());
}

}  // namespace
}  // namespace tavrolin
