// The executable's output with and without a console or a debugger, and arguments that are not
// UTF-8 (Linux only: the headless layer takes the console and the debugger from settings a test
// gives the program, which on Windows are the process's real circumstances; and a Windows
// command line is UTF-16, so it cannot carry bytes that are not UTF-8).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
  const std::string console = ::testing::TempDir() + "tavrolin_console_output";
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
  std::remove(console.c_str());
}

}  // namespace
