/*
 * Lowers the process's file size limit and restores it, with the signal handler, on destruction.
 */
#include "firebase_app/testing/file_size_limit.h"

namespace firebase {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_limit_);
  saved_handler_ = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved_limit_;
  // The hard limit stays, so the old soft limit can be set again later.
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_limit_);
  signal(SIGXFSZ, saved_handler_);
}

}  // namespace firebase
