// The log file: timestamped lines ended as the platform's text streams end them, rotation with
// three files kept, whole lines from two threads, instances (in this process and as processes of
// log_writer) that share the file and rotate it by its real size, a lock that another program
// keeps, and file problems reported once, naming what failed, without stopping the caller; and
// the engine's output path, which copies its lines there with their levels.
#include "engine/log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/testing/child_process.h"
#include "base/testing/run_program.h"
#include "base/testing/temp_folder.h"
#include "engine/console_and_log_lines.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What the C runtime's text streams (standard output among them) write for `text`.
std::string AsTextStreamWritesIt(const fs::path& scratch, const std::string& text) {
  std::FILE* file = std::fopen(scratch.u8string().c_str(), "w");
  std::fputs(text.c_str(), file);
  std::fclose(file);
  return Read(scratch);
}

#ifdef _WIN32
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\n";
#endif

// The lines of `text`, each ended by kLineEnd, with their timestamps checked and taken off.
std::vector<std::string> Untimed(const std::string& text) {
  static const std::regex kTimed(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z ([^\r\n]*))");
  const std::string line_end = kLineEnd;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(line_end, start)) != std::string::npos;
       start = end + line_end.size()) {
    const std::string line = text.substr(start, end - start);
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, kTimed)) << line;
    lines.push_back(match[1].str());
  }
  EXPECT_EQ(start, text.size()) << "a line without its end: " << text.substr(start);
  return lines;
}

fs::path WithSuffix(fs::path path, const char* suffix) { return path += suffix; }

class LogFileTest : public ::testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return fs::u8path(folder_.path()) / name; }

 private:
  tavrolin::TempFolder folder_;
};

TEST_F(LogFileTest, AppendsTimestampedLinesToAFileInAFolderItMakes) {
  const fs::path path = Path("logs") / "nested" / "tavrolin.log";
  {
    LogFile log(path.u8string());
    log.Append("INFO: first");
    log.Append("ERROR: second");
  }
  // A later process appends.
  LogFile(path.u8string()).Append("INFO: third");
  EXPECT_THAT(Untimed(Read(path)),
              ::testing::ElementsAre("INFO: first", "ERROR: second", "INFO: third"));
}

TEST_F(LogFileTest, RotatesBeforeTheSizeKeepingThreeFiles) {
  const fs::path path = Path("tavrolin.log");
  constexpr uint64_t kRotation = 200;  // Room for five of the lines below ("<timestamp> line NN").
  LogFile log(path.u8string(), kRotation);
  std::vector<std::string> written;
  for (int i = 10; i < 40; ++i) {
    written.push_back("line " + std::to_string(i));
    log.Append(written.back());
  }
  std::vector<std::string> kept;
  for (const char* suffix : {".2", ".1", ""}) {
    fs::path file = path;
    file += suffix;
    ASSERT_TRUE(fs::exists(file)) << suffix;
    EXPECT_LE(fs::file_size(file), kRotation) << suffix;
    const std::vector<std::string> lines = Untimed(Read(file));
    kept.insert(kept.end(), lines.begin(), lines.end());
  }
  fs::path third = path;
  third += ".3";
  EXPECT_FALSE(fs::exists(third));
  // The newest lines, in order, with none lost between the files kept.
  ASSERT_GE(kept.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(written.end() - kept.size(), written.end()), kept);
}

TEST_F(LogFileTest, LinesOfTwoThreadsStayWholeAcrossARotation) {
  const fs::path path = Path("tavrolin.log");
  constexpr int kLinesPerThread = 12000;  // About 1.4 MiB in all: one rotation.
  {
    LogFile log(path.u8string());
    auto write = [&log](char thread) {
      for (int i = 0; i < kLinesPerThread; ++i) {
        log.Append(std::string("INFO: thread ") + thread + " line " + std::to_string(i));
      }
    };
    std::thread a(write, 'a');
    std::thread b(write, 'b');
    a.join();
    b.join();
  }
  fs::path first = path;
  first += ".1";
  ASSERT_TRUE(fs::exists(first));
  EXPECT_LE(fs::file_size(first), LogFile::kRotationBytes);
  std::vector<std::string> lines = Untimed(Read(first));
  const std::vector<std::string> newest = Untimed(Read(path));
  lines.insert(lines.end(), newest.begin(), newest.end());
  EXPECT_EQ(lines.size(), 2u * kLinesPerThread);
  // Each thread's lines whole and in its own order.
  int next[2] = {0, 0};
  static const std::regex kLine(R"(INFO: thread ([ab]) line (\d+))");
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, kLine)) << line;
    const int thread = match[1].str() == "a" ? 0 : 1;
    EXPECT_EQ(std::stoi(match[2].str()), next[thread]++);
  }
}

TEST_F(LogFileTest, LinesEndAsTheTextStreamsOfTheProgramEndThem) {
  const fs::path path = Path("tavrolin.log");
  const std::string line = "INFO: one\ntwo";
  LogFile(path.u8string()).Append(line);
  const std::string logged = Read(path);
  constexpr size_t kTimestampLength = sizeof("2026-12-15T17:53:37.123Z ") - 1;
  ASSERT_GT(logged.size(), kTimestampLength);
  EXPECT_EQ(logged.substr(kTimestampLength),
            AsTextStreamWritesIt(Path("text_stream.txt"), line + "\n"));
}

// The kept files, oldest first, each checked against `rotation_bytes`, and their
// lines in order.
std::vector<std::string> KeptLines(const fs::path& path, uint64_t rotation_bytes) {
  std::vector<std::string> kept;
  for (const char* suffix : {".2", ".1", ""}) {
    const fs::path file = WithSuffix(path, suffix);
    if (!fs::exists(file)) continue;
    EXPECT_LE(fs::file_size(file), rotation_bytes) << suffix;
    const std::vector<std::string> lines = Untimed(Read(file));
    kept.insert(kept.end(), lines.begin(), lines.end());
  }
  EXPECT_FALSE(fs::exists(WithSuffix(path, ".3")));
  return kept;
}

TEST_F(LogFileTest, InstancesSharingTheFileRotateItByItsOwnSizeAndOnce) {
  const fs::path path = Path("tavrolin.log");
  constexpr uint64_t kRotation = 400;  // Room for about a dozen of the lines below.
  // Two instances, each with the file open; the second writes one line in three.
  LogFile first(path.u8string(), kRotation);
  LogFile second(path.u8string(), kRotation);
  std::vector<std::string> written;
  for (int i = 100; i < 190; ++i) {
    written.push_back("line " + std::to_string(i));
    (i % 3 == 0 ? second : first).Append(written.back());
  }
  ASSERT_TRUE(fs::exists(WithSuffix(path, ".2")));
  // Each file as full as a rotation leaves it, and the newest lines of both, in order, with none
  // lost between the files kept: no instance wrote into a renamed file, none rotated twice.
  const std::vector<std::string> kept = KeptLines(path, kRotation);
  ASSERT_GE(kept.size(), 2u * 10u);
  EXPECT_EQ(std::vector<std::string>(written.end() - kept.size(), written.end()), kept);
}

TEST_F(LogFileTest, FileThatAnIdleInstanceHoldsOpenIsStillRotatedAway) {
  const fs::path path = Path("tavrolin.log");
  constexpr uint64_t kRotation = 200;  // Room for five of the lines below.
  ::testing::internal::CaptureStderr();
  {
    // The idle instance keeps its file open while the other rotates it three times, the last
    // time out of the kept files (Windows replaces no file that is open elsewhere).
    LogFile idle(path.u8string(), kRotation);
    idle.Append("line 10");
    LogFile busy(path.u8string(), kRotation);
    std::vector<std::string> written;
    for (int i = 11; i < 40; ++i) {
      written.push_back("line " + std::to_string(i));
      busy.Append(written.back());
    }
    const std::vector<std::string> kept = KeptLines(path, kRotation);
    ASSERT_GE(kept.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(written.end() - kept.size(), written.end()), kept);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Once the idle instance has closed it, the dropped file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 3);
}

TEST_F(LogFileTest, LinesFollowThePathWhenTheFileIsMovedOrRemoved) {
  const struct {
    const char* name;
    bool keep_as_old;  // Moved to "old.log", else removed.
  } cases[] = {
      {"moved", true},
#ifndef _WIN32
      // Windows removes a file that is open only once it is closed.
      {"removed", false},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Path("tavrolin.log");
    const fs::path old = Path("old.log");
    fs::remove(path);
    fs::remove(old);
    LogFile log(path.u8string());
    log.Append("INFO: before");
    if (c.keep_as_old) {
      fs::rename(path, old);
    } else {
      fs::remove(path);
    }
    log.Append("INFO: after");
    EXPECT_THAT(Untimed(Read(path)), ::testing::ElementsAre("INFO: after"));
    if (c.keep_as_old) {
      EXPECT_THAT(Untimed(Read(old)), ::testing::ElementsAre("INFO: before"));
    }
  }
}

TEST_F(LogFileTest, EightProcessesSharingTheLogKeepTheirNewestLinesAcrossRotations) {
  // A blank in the path: it reaches each writer as one argument.
  const fs::path path = Path("log folder") / "tavrolin.log";
  constexpr int kWriters = 8;
  // About 1,850 bytes a line: each round writes 1.7 MiB, so the two rounds rotate the file three
  // times, and a round's lines fit the two full files a rotation keeps.
  constexpr int kLinesPerWriter = 120;
  for (const char* round : {"a", "b"}) {
    std::vector<std::thread> writers;
    std::vector<int> exit_codes(kWriters, -1);
    for (int i = 0; i < kWriters; ++i) {
      writers.emplace_back([&, i] {
        exit_codes[i] = tavrolin::RunProgramForTesting(
            LOG_WRITER,
            {path.u8string(), round + std::to_string(i), std::to_string(kLinesPerWriter)});
      });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_THAT(exit_codes, ::testing::Each(0)) << round;
  }
  // Never past the rotation size: the writers measured and wrote under the file's lock.
  const std::vector<std::string> kept = KeptLines(path, LogFile::kRotationBytes);
  // Whole lines; every line of the second round, and of each writer of the first its newest
  // lines, with no gap.
  std::map<std::string, std::vector<int>> lines_of;
  static const std::regex kLine(R"(INFO: writer (\w+) line (\d+) \.+)");
  for (const std::string& line : kept) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, kLine)) << line;
    lines_of[match[1].str()].push_back(std::stoi(match[2].str()));
  }
  for (int i = 0; i < kWriters; ++i) {
    for (const char* round : {"a", "b"}) {
      const std::string writer = round + std::to_string(i);
      SCOPED_TRACE(writer);
      const std::vector<int>& lines = lines_of[writer];
      if (writer[0] == 'b') {
        ASSERT_EQ(lines.size(), size_t{kLinesPerWriter});
      }
      for (size_t n = 0; n < lines.size(); ++n) {
        ASSERT_EQ(lines[n], kLinesPerWriter - static_cast<int>(lines.size() - n));
      }
    }
  }
  // Nothing but the three files is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 3);
}

TEST_F(LogFileTest, LockThatAnotherProgramKeepsHoldsLinesUpOnceAndBriefly) {
  const fs::path path = Path("tavrolin.log");
  SharedAppendFile::OpenOutcome outcome;
  std::error_code error;
  const std::unique_ptr<SharedAppendFile> holder =
      SharedAppendFile::Open(path.u8string(), &outcome, &error);
  ASSERT_NE(holder, nullptr) << error.message();
  ASSERT_TRUE(holder->TryLock());
  ::testing::internal::CaptureStderr();
  // Bounded: a log that waits for the lock for good fails the case instead of hanging it.
  tavrolin::ChildProcess writer([&path] {
    LogFile log(path.u8string(), /*rotation_bytes=*/40);
    for (int i = 0; i < 3; ++i) log.Append("INFO: line " + std::to_string(i));
    return 0;
  });
  EXPECT_EQ(writer.Wait(std::chrono::seconds(30)), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The log file \"" + path.u8string() +
                "\" stays locked by another program: lines go on into it without the lock, and "
                "it is not rotated while that lasts.\n");
  // Every line kept, in the file that is not rotated while its lock is held.
  EXPECT_THAT(Untimed(Read(path)),
              ::testing::ElementsAre("INFO: line 0", "INFO: line 1", "INFO: line 2"));
  holder->Unlock();
}

TEST_F(LogFileTest, FolderThatCannotBeMadeIsReportedOnceNamingWhy) {
  // A folder cannot be made where a file is, nor below one.
  std::ofstream(Path("a_file")) << "x";
  const fs::path in_the_way = Path("a_file");
  for (const fs::path& path : {in_the_way / "tavrolin.log", in_the_way / "logs" / "tavrolin.log"}) {
    SCOPED_TRACE(path.u8string());
    LogFile log(path.u8string());
    ::testing::internal::CaptureStderr();
    log.Append("INFO: one");
    log.Append("INFO: two");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to create the folder of the log file \"" + path.u8string() + "\": \"" +
                  in_the_way.u8string() +
                  "\" is a file, not a folder; its lines are dropped from now on.\n");
  }
}

TEST_F(LogFileTest, FolderAtThePathIsRefusedAsNoRegularFile) {
  const fs::path path = Path("tavrolin.log");
  fs::create_directory(path);
  LogFile log(path.u8string());
  ::testing::internal::CaptureStderr();
  log.Append("INFO: one");
  log.Append("INFO: two");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to open the log file \"" + path.u8string() +
                "\": it is not a regular file (a folder, FIFO, pipe or device is there); its "
                "lines are dropped from now on.\n");
}

// Lines given together keep their bytes on the console and become one log line each, with the
// level of their stream; a last line without its end gets one.
TEST_F(LogFileTest, OutputLinesReachTheConsoleAsGivenAndTheLogFileLineByLine) {
  const fs::path path = Path("tavrolin.log");
  OpenLogFile(path.u8string());
  const struct {
    OutputStream stream;
    std::string lines;
    std::string console;
    std::vector<std::string> logged;
  } cases[] = {
      {OutputStream::kStandardError, "one\n", "one\n", {"ERROR: one"}},
      {OutputStream::kStandardError, "a\nb\n", "a\nb\n", {"ERROR: a", "ERROR: b"}},
      {OutputStream::kStandardError, "a\n\nb", "a\n\nb\n", {"ERROR: a", "ERROR: ", "ERROR: b"}},
      {OutputStream::kStandardError, "", "", {}},
      {OutputStream::kStandardOutput, "said\n", "said\n", {"INFO: said"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // The file stays (Windows keeps an open file): what the case adds is compared.
    std::vector<std::string> logged = Untimed(Read(path));
    logged.insert(logged.end(), c.logged.begin(), c.logged.end());
    const bool to_error = c.stream == OutputStream::kStandardError;
    to_error ? ::testing::internal::CaptureStderr() : ::testing::internal::CaptureStdout();
    WriteOutputLines(c.stream, c.lines);
    EXPECT_EQ(to_error ? ::testing::internal::GetCapturedStderr()
                       : ::testing::internal::GetCapturedStdout(),
              c.console);
    EXPECT_EQ(Untimed(Read(path)), logged);
  }
}

}  // namespace
}  // namespace engine
