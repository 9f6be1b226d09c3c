// Runs the executable itself, from a test bundle beside the host test module (which logs its
// arguments and closes the window), and checks what a user of the program sees: exit codes,
// output and where it goes, and the arguments the application receives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/testing/executable_run.h"

namespace {

using ::host_testing::ReadFile;
using ::host_testing::RunExecutable;
using ::host_testing::RunResult;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(TavrolinExecutableTest, ExitsWithZeroAfterTheApplicationClosesTheWindow) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "args: 0\n");
}

TEST(TavrolinExecutableTest, ApplicationReceivesTheArgumentsInUtf8) {
  const RunResult run =
      RunExecutable(HOST_TEST_EXECUTABLE, {
                                              "with spaces",
                                              "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad",
                                              // An unpaired surrogate, UTF-8 style.
                                              "\xed\xa0\x80",
                                              "quote\"inside",
                                              "",
                                              "back\\slash\\",
                                              "a\xff"
                                              "b",
                                          });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "args: 7\n"
            "arg 0: [with spaces]\n"
            "arg 1: [\xc3\xa9t\xc3\xa9 \xe4\xb8\xad]\n"
            "arg 2: []\n"
            "arg 3: [quote\"inside]\n"
            "arg 4: []\n"
            "arg 5: [back\\slash\\]\n"
            "arg 6: []\n");
}

TEST(TavrolinExecutableTest, MissingApplicationModuleExitsWithOne) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE_WITHOUT_MODULE, {"ignored"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
  EXPECT_THAT(run.out, IsEmpty());
}

TEST(TavrolinExecutableTest, OutputGoesToTheConsoleTheProcessHas) {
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
