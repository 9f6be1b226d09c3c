// CheckRecorder: while one lives, failed checks (base/check.h) are counted instead of ending the
// process. One at a time.

#ifndef BASE_TESTING_CHECK_RECORDER_H_
#define BASE_TESTING_CHECK_RECORDER_H_

#include <atomic>

#include "base/check.h"

namespace tavrolin {

class CheckRecorder {
 public:
  CheckRecorder() : previous_(SetCheckFailureHandler(&Record)) { failures_ = 0; }
  ~CheckRecorder() { SetCheckFailureHandler(previous_); }
  CheckRecorder(const CheckRecorder&) = delete;
  CheckRecorder& operator=(const CheckRecorder&) = delete;

  // Failed checks since the recorder was made, on any thread.
  int failures() const { return failures_; }

 private:
  static void Record(const char*) { ++failures_; }

  static inline std::atomic<int> failures_{0};
  const CheckFailureHandler previous_;
};

}  // namespace tavrolin

#endif  // BASE_TESTING_CHECK_RECORDER_H_
