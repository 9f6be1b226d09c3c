// ExpectOffThreadCallsStop: the death test of objects that belong to one thread (ThreadChecker,
// base/thread_checker.h). Each case makes its object's calls from another thread, and a debug
// build must stop the process there, with the thread checker's message.

#ifndef BASE_TESTING_OFF_THREAD_DEATH_H_
#define BASE_TESTING_OFF_THREAD_DEATH_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <thread>

namespace tavrolin {

// One call made off the owner's thread. `prepare` runs on the thread that made `Owner` and takes
// there whatever the call needs; the call it returns runs on a thread of its own.
template <typename Owner>
struct OffThreadCase {
  const char* name;
  std::function<void()> (*prepare)(Owner& owner);
};

// For each case, in a child process of its own: makes an Owner on the calling thread, prepares
// the case's call and makes it from another thread, which must end the process. Skips the test
// in release builds, which check no threads.
template <typename Owner, size_t kCount>
void ExpectOffThreadCallsStop([[maybe_unused]] const OffThreadCase<Owner> (&cases)[kCount]) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds check no threads";
#else
  // The owners may run threads of their own: each child process starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const OffThreadCase<Owner>& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          Owner owner;
          std::thread(c.prepare(owner)).join();
        },
        "ThreadChecker: called on a thread other than the one that owns the state");
  }
#endif
}

}  // namespace tavrolin

#endif  // BASE_TESTING_OFF_THREAD_DEATH_H_
