// The log file on a named pipe whose server never reads: the log must neither block nor end the
// program, and must say once what it gave up and why. Run with a time limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/testing/child_process.h"
#include "engine/log_file.h"

namespace engine {
namespace {

TEST(LogFileWindowsTest, NamedPipeIsRefusedWithoutBlocking) {
  const std::string path =
      "\\\\.\\pipe\\tavrolin-log-file-test-" + std::to_string(GetCurrentProcessId());
  const std::wstring wide_path(path.begin(), path.end());
  // A server that waits for its client and never reads, with a small buffer.
  const HANDLE server = CreateNamedPipeW(wide_path.c_str(), PIPE_ACCESS_INBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  LogFile log(path);
  ::testing::internal::CaptureStderr();
  tavrolin::ChildProcess writer([&log] {
    for (int i = 0; i < 100; ++i) log.Append("INFO: line " + std::string(100, '.'));
    return 0;
  });
  EXPECT_EQ(writer.Wait(std::chrono::seconds(30)), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to open the log file \"" + path +
                "\": it is not a regular file (a folder, FIFO, pipe or device is there); its "
                "lines are dropped from now on.\n");
  CloseHandle(server);
}

}  // namespace
}  // namespace engine
