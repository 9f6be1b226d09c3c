// The log file on what is no regular file or cannot be made or written: a FIFO without a reader,
// with a reader that never reads or that goes away, one put in the file's place during the run, a
// device, a file past the system's size limit, and a folder the process may not write. The log must
// neither block nor end the program, and must say once what it gave up and why. The FIFO cases run
// in a child process with a time limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/testing/child_process.h"
#include "base/testing/failing_writes.h"
#include "base/testing/temp_folder.h"
#include "base/testing/without_capabilities.h"
#include "engine/log_file.h"

namespace engine {
namespace {

enum class Fifo { kWithoutReader, kReaderNeverReads, kReaderGoesAway, kReplacesTheFile };

// More than a pipe's buffer takes.
constexpr int kLines = 2000;

// Writes kLines lines to a log at `path` in a child process whose standard error stream goes to
// `err_path`, with `fifo` at the path. Returns the child's exit status.
int WriteLinesToFifo(const std::string& path, Fifo fifo, const std::string& err_path) {
  tavrolin::ChildProcess child([&] {
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) return 2;
    LogFile log(path);
    if (fifo == Fifo::kReplacesTheFile) {
      log.Append("INFO: into the regular file");
      if (unlink(path.c_str()) != 0) return 3;
    }
    if (mkfifo(path.c_str(), 0600) != 0) return 3;
    const int reader = fifo == Fifo::kReaderNeverReads || fifo == Fifo::kReaderGoesAway
                           ? open(path.c_str(), O_RDONLY | O_NONBLOCK)
                           : -1;
    for (int i = 0; i < kLines; ++i) {
      log.Append("INFO: line " + std::to_string(i) + " " + std::string(100, '.'));
      if (i == 0 && fifo == Fifo::kReaderGoesAway) close(reader);
    }
    return 0;
  });
  return child.Wait(std::chrono::seconds(30));
}

TEST(LogFilePosixTest, FifoIsRefusedWithoutBlockingOrEndingTheProgram) {
  const struct {
    const char* name;
    Fifo fifo;
  } cases[] = {
      {"without a reader", Fifo::kWithoutReader},
      {"with a reader that never reads", Fifo::kReaderNeverReads},
      {"with a reader that goes away", Fifo::kReaderGoesAway},
      {"put in the file's place", Fifo::kReplacesTheFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tavrolin::TempFolder folder;
    const std::string path = folder.File("tavrolin.log");
    const std::string err_path = folder.File("stderr.txt");
    EXPECT_EQ(WriteLinesToFifo(path, c.fifo, err_path), 0);
    EXPECT_EQ(tavrolin::ReadTextFile(err_path),
              "Failed to open the log file \"" + path +
                  "\": it is not a regular file (a folder, FIFO, pipe or device is there); its "
                  "lines are dropped from now on.\n");
  }
}

TEST(LogFilePosixTest, FailedWriteIsReportedOnceWithItsReasonAndLaterLinesAreDropped) {
  tavrolin::TempFolder folder;
  const std::string path = folder.File("tavrolin.log");
  LogFile log(path);
  log.Append("INFO: one");
  // The standard error stream into a pipe, which no file size limit binds.
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const int saved_err = dup(STDERR_FILENO);
  dup2(err_pipe[1], STDERR_FILENO);
  {
    const tavrolin::FailingWrites failing(path);
    log.Append("INFO: two");
    log.Append("INFO: three");
  }
  log.Append("INFO: four");
  dup2(saved_err, STDERR_FILENO);
  close(saved_err);
  close(err_pipe[1]);
  std::string err;
  char buffer[512];
  for (ssize_t got; (got = read(err_pipe[0], buffer, sizeof(buffer))) > 0;) err.append(buffer, got);
  close(err_pipe[0]);
  EXPECT_EQ(err, "Failed to write the log file \"" + path +
                     "\": the file is as large as the system allows; its lines are dropped from "
                     "now on.\n");
  const std::string logged = tavrolin::ReadTextFile(path);
  EXPECT_EQ(logged.substr(logged.find(' ') + 1), "INFO: one\n");
}

TEST(LogFilePosixTest, DeviceIsRefused) {
  LogFile log("/dev/null");
  ::testing::internal::CaptureStderr();
  log.Append("INFO: one");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to open the log file \"/dev/null\": it is not a regular file (a folder, FIFO, "
            "pipe or device is there); its lines are dropped from now on.\n");
}

TEST(LogFilePosixTest, FolderThatMayNotBeWrittenIsReportedNamingTheFolder) {
  tavrolin::TempFolder folder;
  const std::string locked = folder.File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
  const std::string path = locked + "/logs/tavrolin.log";
  LogFile log(path);
  ::testing::internal::CaptureStderr();
  {
    const tavrolin::WithoutCapabilities as_a_user;
    log.Append("INFO: one");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to create the folder of the log file \"" + path + "\": cannot make \"" +
                locked + "/logs\": permission denied; its lines are dropped from now on.\n");
  chmod(locked.c_str(), 0700);
}

}  // namespace
}  // namespace engine
