#include "engine/trace_output.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using WriteOutcome = TraceFile::WriteOutcome;

// A file that records the lines it gets and fails those that start with "bad", and can be held
// stuck on a line, as a pipe whose reader stopped reading is.
class FakeFile {
 public:
  WriteOutcome Write(const std::string& line) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !stuck_; });
    if (line.rfind("bad", 0) == 0) return WriteOutcome::kFailed;
    lines_.push_back(line);
    return WriteOutcome::kWritten;
  }

  void SetStuck(bool stuck) {
    std::lock_guard<std::mutex> lock(mutex_);
    stuck_ = stuck;
    changed_.notify_all();
  }
  void WaitForWrites(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this, count] { return started_ >= count; });
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stuck_ = false;
  int started_ = 0;
  std::vector<std::string> lines_;
};

// Outputs live until the process ends, as the engine's does: their writer threads never stop.
TraceOutput* OutputTo(FakeFile* file) {
  return new TraceOutput([file](const std::string& line) { return file->Write(line); }, "fake");
}

// Long enough for any writer that is not stuck.
constexpr std::chrono::seconds kAmpleWait(30);

TEST(TraceOutputTest, WritesEveryLineInOrderAndCountsFailedWritesOnce) {
  static FakeFile file;
  static TraceOutput* const output = OutputTo(&file);
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string line = (i % 50 == 7 ? "bad " : "line ") + std::to_string(i) + "\n";
    output->Write(line);
    if (i % 50 != 7) expected.push_back(line);
  }
  EXPECT_EQ(output->Flush(kAmpleWait), 4u);
  EXPECT_EQ(file.lines(), expected);
  EXPECT_EQ(output->Flush(kAmpleWait), 0u) << "reported again";
}

// Lines from several threads at once, coming while the writer waits, gathers a batch and writes
// one: each thread's lines are all written, in the order it wrote them.
TEST(TraceOutputTest, LinesFromSeveralThreadsAreAllWrittenEachInOrder) {
  static FakeFile file;
  static TraceOutput* const output = OutputTo(&file);
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        output->Write(std::to_string(t) + " " + std::to_string(i) + "\n");
        // Now and then a pause, so that the writer also runs out of lines and is woken again.
        if (i % 1000 == 999) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(output->Flush(kAmpleWait), 0u);

  int next[kThreads] = {};
  for (const std::string& line : file.lines()) {
    const int t = std::stoi(line);
    ASSERT_EQ(line, std::to_string(t) + " " + std::to_string(next[t]) + "\n");
    ++next[t];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLinesPerThread) << "thread " << t;
}

TEST(TraceOutputTest, WriteNeverWaitsForAStuckFileAndDropsWhatDoesNotFit) {
  static FakeFile file;
  static TraceOutput* const output = OutputTo(&file);
  file.SetStuck(true);
  output->Write("first\n");
  file.WaitForWrites(1);
  // Queued until the queue holds kMaxQueuedBytes, dropped after that; none of it waits.
  const std::string megabyte(size_t{1} << 20, 'x');
  constexpr size_t kLines = 2 * (TraceOutput::kMaxQueuedBytes >> 20);
  for (size_t i = 0; i < kLines; ++i) output->Write(megabyte);
  // The flush gives up on the stuck file: every line but the one being written is lost.
  EXPECT_EQ(output->Flush(std::chrono::milliseconds(10)), kLines);

  file.SetStuck(false);
  output->Write("after\n");
  EXPECT_EQ(output->Flush(kAmpleWait), 0u);
  EXPECT_EQ(file.lines(), (std::vector<std::string>{"first\n", "after\n"}));
}

}  // namespace
}  // namespace engine
