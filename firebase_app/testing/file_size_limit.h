// Test helper: limits the size of every file the process writes, while alive, so that a test can
// make writes fail. A write past the limit fails with an error instead of raising SIGXFSZ.
//
// Process-wide (every thread's writes are limited); one owner, on the test's thread. The previous
// limit and signal disposition come back on destruction. POSIX only.
#ifndef FIREBASE_APP_TESTING_FILE_SIZE_LIMIT_H_
#define FIREBASE_APP_TESTING_FILE_SIZE_LIMIT_H_

#include <signal.h>
#include <sys/resource.h>

namespace firebase {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_limit_;
  sighandler_t saved_handler_;
};

}  // namespace firebase

#endif  // FIREBASE_APP_TESTING_FILE_SIZE_LIMIT_H_
