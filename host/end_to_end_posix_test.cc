// Runs without a console whose log file cannot be written in ways only POSIX has: a FIFO (made
// with mkfifo) at its path, and a file-size limit (RLIMIT_FSIZE) it has reached. The run must end
// as usual, with its exit code and the day's heartbeat recorded, and say once on the standard
// error stream why the log file is not written. A run that hangs is killed after a minute
// (RunExecutable), which fails the case.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/testing/end_to_end_fixture.h"
#include "host/testing/executable_run.h"

namespace {

namespace fs = std::filesystem;
using ::host_testing::EndToEndTest;
using ::host_testing::RunResult;

TEST_F(EndToEndTest, LogFileThatIsAFifoNeitherHoldsUpNorEndsTheRun) {
  PlaceExampleConfiguration();
  const fs::path chosen = root_ / "chosen.log";
  const struct {
    const char* name;
    bool chosen;  // At TAVROLIN_LOG_FILE, else at the default path.
    bool reader;  // A reader holds the FIFO open and never reads.
  } cases[] = {
      {"at TAVROLIN_LOG_FILE without a reader", true, false},
      {"at TAVROLIN_LOG_FILE with a reader that never reads", true, true},
      {"at the default path without a reader", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_home_);
    fs::remove(chosen);
    fs::create_directories(LogFile().parent_path());
    const fs::path fifo = c.chosen ? chosen : LogFile();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    std::map<std::string, std::string> environment;
    if (c.chosen) environment["TAVROLIN_LOG_FILE"] = chosen.u8string();
    const RunResult run = Run({}, environment);
    if (reader >= 0) close(reader);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "Failed to open the log file \"" + fifo.u8string() +
                           "\": it is not a regular file (a folder, FIFO, pipe or device is "
                           "there); its lines are dropped from now on.\n");
    EXPECT_GT(fs::file_size(DefaultAppHeartbeatFile()), 0u);
  }
}

// Processes started meanwhile inherit a file-size limit of `bytes` and the default action on
// SIGXFSZ (ending the process), whatever this process had; posix_spawn sets neither. This
// process writes no file meanwhile.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit_), 0);
    rlimit limit = previous_limit_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    previous_action_ = signal(SIGXFSZ, SIG_DFL);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_limit_);
    signal(SIGXFSZ, previous_action_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_limit_{};
  sighandler_t previous_action_ = SIG_DFL;
};

TEST_F(EndToEndTest, LogFileAtTheFileSizeLimitNeitherEndsTheRunNorGrows) {
  PlaceExampleConfiguration();
  // Far below the rotation size and far above the heartbeat file's.
  constexpr size_t kLimit = 64 * 1024;
  fs::create_directories(LogFile().parent_path());
  const std::string full(kLimit, 'x');
  std::ofstream(LogFile(), std::ios::binary) << full;
  RunResult run;
  {
    const ScopedFileSizeLimit limit(kLimit);
    run = Run({});
  }
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "Failed to write the log file \"" + LogFile().u8string() +
                         "\": the file is as large as the system allows; its lines are dropped "
                         "from now on.\n");
  EXPECT_EQ(host_testing::ReadFile(LogFile().u8string()), full);
  EXPECT_GT(fs::file_size(DefaultAppHeartbeatFile()), 0u);
}

}  // namespace
