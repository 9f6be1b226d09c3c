// The channel trace on files that cannot take its lines: a FIFO without a reader, with a reader
// that never reads or that goes away, and a full device. The trace must neither hold up a channel
// nor end the program, and must say what it lost. Each case runs an engine in a child process with
// a time limit, its standard error stream going to a file and its log file open: each report
// must reach both.
#include <fcntl.h>
#include <flutter_windows.h>
#include <flutter_windows_extensions.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/testing/child_process.h"
#include "base/testing/scoped_environment.h"
#include "base/testing/temp_folder.h"
#include "engine/testing/running_engine.h"

namespace engine {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

enum class Reader { kNone, kNeverReads, kGoesAway };

// Exit statuses of the child run.
constexpr int kAnswered = 0;
constexpr int kNoEngine = 3;
constexpr int kUnanswered = 4;

void OnReply(const uint8_t* /*data*/, size_t size, void* user_data) {
  if (size > 0) ++*static_cast<int*>(user_data);
}

// Exchanges messages whose trace lines outgrow a pipe's buffer in both directions: echoes from
// the module, answered on its thread, and an answer of the platform thread to a module's message.
int ExchangeLargeMessages(Reader reader, int reader_fd) {
  engine_testing::RunningEngine running;
  if (running.controller() == nullptr) return kNoEngine;
  if (reader == Reader::kGoesAway) close(reader_fd);
  engine_testing::ChannelRecorder platform(running.messenger(), "test/platform");
  const std::string large(size_t{256} << 10, 'x');
  const std::string reply = running.RunCommand("send test/platform hi");
  if (reply != "ok" || !platform.WaitForMessages(1)) return kUnanswered;
  engine_testing::Respond(running.messenger(), platform.messages()[0].response_handle, large);
  int replies = 0;
  constexpr int kEchoes = 4;
  for (int i = 0; i < kEchoes; ++i) {
    if (!FlutterDesktopMessengerSendWithReply(running.messenger(), "test/echo",
                                              reinterpret_cast<const uint8_t*>(large.data()),
                                              large.size(), OnReply, &replies)) {
      return kUnanswered;
    }
  }
  return engine_testing::PumpUntil([&replies] { return replies == kEchoes; }) ? kAnswered
                                                                              : kUnanswered;
}

struct TraceRun {
  int status;
  std::string err;
  std::string log;  // The log file's text.

  // Whether the line of the standard error stream that holds `part` is in the log file too, as an
  // error line.
  bool LoggedAsError(const std::string& part) const {
    const size_t at = err.find(part);
    if (at == std::string::npos) return false;
    const size_t line_end_before = err.rfind('\n', at);
    const size_t start = line_end_before == std::string::npos ? 0 : line_end_before + 1;
    const size_t end = err.find('\n', at);
    return log.find("ERROR: " + err.substr(start, end - start) + "\n") != std::string::npos;
  }
};

// Runs an engine whose trace goes to `path`, with the reader given of a FIFO there.
TraceRun RunTracedEngine(const std::string& path, Reader reader,
                         const tavrolin::TempFolder& folder) {
  const std::string err_path = folder.File("stderr.txt");
  const std::string log_path = folder.File("tavrolin.log");
  tavrolin::ChildProcess child([&] {
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) return 2;
    FlutterDesktopOpenLogFile(log_path.c_str());
    const int reader_fd = reader == Reader::kNone ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const tavrolin::ScopedEnvironment trace("TAVROLIN_TRACE_CHANNELS", path);
    return ExchangeLargeMessages(reader, reader_fd);
  });
  const int status = child.Wait(std::chrono::seconds(30));
  return {status, tavrolin::ReadTextFile(err_path), tavrolin::ReadTextFile(log_path)};
}

TEST(ChannelTracePosixTest, FifoReadersThatCannotTakeTheTraceHoldNothingUp) {
  const struct {
    const char* name;
    Reader reader;
    const char* report;
  } cases[] = {
      {"no reader", Reader::kNone, "The channel trace is off: FIFO is a pipe without a reader.\n"},
      {"reader that never reads", Reader::kNeverReads,
       "lines on FIFO: lines came faster than they were written.\n"},
      {"reader that goes away", Reader::kGoesAway, "lines on FIFO: its reader went away.\n"},
  };
  for (const auto& c : cases) {
    tavrolin::TempFolder folder;
    const std::string fifo = folder.File("trace");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const TraceRun run = RunTracedEngine(fifo, c.reader, folder);
    EXPECT_EQ(run.status, kAnswered) << c.name << ": " << run.err;
    std::string report = c.report;
    report.replace(report.find("FIFO"), 4, fifo);
    EXPECT_THAT(run.err, HasSubstr(report)) << c.name;
    EXPECT_TRUE(run.LoggedAsError(report)) << c.name;
  }
}

TEST(ChannelTracePosixTest, FailedWritesAreReportedOnceWithTheirCount) {
  tavrolin::TempFolder folder;
  const TraceRun run = RunTracedEngine("/dev/full", Reader::kNone, folder);
  EXPECT_EQ(run.status, kAnswered) << run.err;
  EXPECT_THAT(run.err, ContainsRegex("The channel trace lost [1-9][0-9]* lines on /dev/full: "
                                     "writing failed\\."));
  EXPECT_TRUE(run.LoggedAsError("The channel trace lost"));
  size_t reports = 0;
  for (size_t at = 0; (at = run.err.find("The channel trace lost", at)) != std::string::npos;
       ++at) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u) << run.err;
}

}  // namespace
}  // namespace engine
