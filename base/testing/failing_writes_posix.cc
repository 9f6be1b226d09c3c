/*
 * Makes writes fail through a zero file-size limit.
 */
#include <signal.h>
#include <sys/resource.h>

#include "base/testing/failing_writes.h"

namespace tavrolin {

struct FailingWrites::State {
  rlimit limit;
  sighandler_t handler;
};

FailingWrites::FailingWrites(const std::string&) : state_(new State) {
  getrlimit(RLIMIT_FSIZE, &state_->limit);
  // Ignored before the limit drops, since SIGXFSZ by default ends the process.
  state_->handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = state_->limit;
  // Only the soft limit drops: an unprivileged process could not raise the hard one again.
  limited.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FailingWrites::~FailingWrites() {
  setrlimit(RLIMIT_FSIZE, &state_->limit);
  signal(SIGXFSZ, state_->handler);
}

}  // namespace tavrolin
