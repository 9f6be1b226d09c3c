// Test helper: makes writes that store new content in one file fail while alive, so that a test
// can check how a failed write is reported and what it leaves behind.
//
// POSIX: limits the size of every file the process writes to 0 bytes (every thread's writes, any
// file); a write past the limit fails with an error instead of raising SIGXFSZ. Windows: holds
// the file open without sharing write or delete access, so it can be neither rewritten nor
// replaced by a rename; readers that share read access still read it.
// One owner, on the test's thread; the previous state comes back on destruction.
#ifndef BASE_TESTING_FAILING_WRITES_H_
#define BASE_TESTING_FAILING_WRITES_H_

#include <memory>
#include <string>

namespace tavrolin {

class FailingWrites {
 public:
  // `path` (UTF-8) names an existing file.
  explicit FailingWrites(const std::string& path);
  ~FailingWrites();
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  struct State;  // what the platform holds, and restores on destruction
  std::unique_ptr<State> state_;
};

}  // namespace tavrolin

#endif  // BASE_TESTING_FAILING_WRITES_H_
