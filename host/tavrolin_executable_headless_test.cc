// The executable's output with and without a console or a debugger, and arguments that are not
// UTF-8 (Linux only: the headless layer takes the console and the debugger from settings a test
// gives the program, which on Windows are the process's real circumstances; and a Windows
// command line is UTF-16, so it cannot carry bytes that are not UTF-8).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/temp_folder.h"
#include "host/testing/executable_run.h"

namespace {

using ::host_testing::ReadFile;
using ::host_testing::RunExecutable;
using ::host_testing::RunResult;

TEST(TavrolinExecutableHeadlessTest, ArgumentThatIsNotUtf8ReachesTheApplicationEmpty) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE, {"a\xff"
                                                             "b",
                                                             "next"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "args: 2\n"
            "arg 0: []\n"
            "arg 1: [next]\n");
}

TEST(TavrolinExecutableHeadlessTest, OutputGoesToTheConsoleTheProcessHas) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string console = folder.File("console_output");
  const struct {
    const char* name;
    const char* parent_console;
    const char* debugger;
    std::string console_output;
    bool on_console;  // else on the standard output the process was given
  } cases[] = {
      {"started from a console", "1", "1", console, false},
      {"under a debugger without a console", "0", "1", console, true},
      {"from the desktop without a debugger", "0", "0", console, false},
      {"console that cannot be made", "0", "1", "/nonexistent-folder/console", false},
  };
  for (const auto& c : cases) {
    std::remove(console.c_str());
    const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE, {},
                                        {{"TAVROLIN_PARENT_CONSOLE", c.parent_console},
                                         {"TAVROLIN_DEBUGGER_PRESENT", c.debugger},
                                         {"TAVROLIN_CONSOLE_OUTPUT", c.console_output}});
    EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, c.on_console ? "" : "args: 0\n") << c.name;
    EXPECT_EQ(ReadFile(console), c.on_console ? "args: 0\n" : "") << c.name;
  }
}

// Runs the executable as the desktop starts it: no console, no debugger and no standard output
// or error at all, its log file at `log_file`. Returns the exit code; -1 when it could not be
// started or had not ended after a minute (then it is killed), so that a hang fails the test.
// `more_environment` ("NAME=value" each) is added to the environment.
int RunWithoutOutput(const std::string& executable, const std::vector<std::string>& arguments,
                     const std::string& log_file, const std::string& data_home,
                     const std::vector<std::string>& more_environment = {}) {
  std::vector<std::string> environment = {
      "TAVROLIN_PARENT_CONSOLE=0", "TAVROLIN_DEBUGGER_PRESENT=0", "TAVROLIN_LOG_FILE=" + log_file,
      "XDG_DATA_HOME=" + data_home};
  environment.insert(environment.end(), more_environment.begin(), more_environment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {executable};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TavrolinExecutableHeadlessTest, DesktopStartIsToldToTheApplicationAheadOfItsArguments) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string log_file = folder.File("tavrolin.log");
  const std::string data_home = folder.File("data");
  EXPECT_EQ(RunWithoutOutput(HOST_TEST_EXECUTABLE, {"mine"}, log_file, data_home), 0);
  const std::string logged = ReadFile(log_file);
  // Each line after its time; in order.
  const std::vector<std::string> expected = {
      "INFO: args: 6\n",
      "INFO: arg 0: [--desktop-start]\n",
      "INFO: arg 1: [--log-file]\n",
      "INFO: arg 2: [" + log_file + "]\n",
      "INFO: arg 3: [--heartbeat-folder]\n",
      "INFO: arg 4: [" + data_home + "/firebase-heartbeat]\n",
      "INFO: arg 5: [mine]\n",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    at = logged.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in:\n" << logged;
  }
}

TEST(TavrolinExecutableHeadlessTest, DesktopStartNamesNoLogFileThatCouldNotBeOpened) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string args_file = folder.File("args");
  const struct {
    const char* name;
    const char* executable;
    std::string log_file;
  } cases[] = {
      {"log file that is a folder", HOST_TEST_EXECUTABLE, folder.path()},
      {"engine that keeps no log file", HOST_TEST_EXECUTABLE_WITH_INTERFACE_ONLY_ENGINE,
       folder.File("tavrolin.log")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(args_file.c_str());
    EXPECT_EQ(RunWithoutOutput(c.executable, {}, c.log_file, folder.File("data"),
                               {"HOST_TEST_ARGS_FILE=" + args_file}),
              0);
    // The application is told there is no log file, so that it names none.
    EXPECT_NE(
        ReadFile(args_file).find("arg 0: [--desktop-start]\narg 1: [--log-file]\narg 2: []\n"),
        std::string::npos)
        << ReadFile(args_file);
  }
}

TEST(TavrolinExecutableHeadlessTest, DesktopStartThatFailsLogsWhyAndEnds) {
  // The message box a desktop start shows is answered at once on the headless desktop.
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string log_file = folder.File("tavrolin.log");
  EXPECT_EQ(
      RunWithoutOutput(HOST_TEST_EXECUTABLE_WITHOUT_MODULE, {}, log_file, folder.File("data")), 1);
  EXPECT_NE(ReadFile(log_file).find("ERROR: Tavrolin could not start: its engine could not show "
                                    "the application in the window"),
            std::string::npos)
      << ReadFile(log_file);
}

}  // namespace
