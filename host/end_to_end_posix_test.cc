// A run without a console whose log file is a FIFO (POSIX: FIFOs are made with mkfifo): the run
// must end as usual, with its exit code and the day's heartbeat recorded, and say once on the
// standard error stream why the log file is not written. A run that hangs is killed after a
// minute (RunExecutable), which fails the case.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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

}  // namespace
