// The log file: timestamped lines, rotation with three files kept, whole lines from two threads,
// and a file problem reported once without stopping the caller.
#include "engine/log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "firebase_app/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines of `text` with their timestamps checked and taken off.
std::vector<std::string> Untimed(const std::string& text) {
  static const std::regex kTimed(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (.*))");
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, kTimed)) << line;
    lines.push_back(match[1].str());
  }
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return fs::u8path(folder_.path()) / name; }

 private:
  firebase::TempFolder folder_;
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

TEST_F(LogFileTest, FileProblemIsReportedOnceAndLaterLinesAreDropped) {
  // A folder cannot be made where a file is.
  std::ofstream(Path("a_file")) << "x";
  const fs::path path = Path("a_file") / "tavrolin.log";
  LogFile log(path.u8string());
  ::testing::internal::CaptureStderr();
  log.Append("INFO: one");
  log.Append("INFO: two");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to write the log file \"" + path.u8string() +
                "\"; its lines are dropped from now on.\n");
}

}  // namespace
}  // namespace engine
