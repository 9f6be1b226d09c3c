// Runs the executable itself, from a test bundle beside the host test module (which logs its
// arguments and closes the window), and checks what a user of the program sees: exit codes,
// output, and the arguments the application receives. Where the output goes with and without a
// console or debugger is checked in tavrolin_executable_headless_test.cc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/testing/temp_folder.h"
#include "host/testing/executable_run.h"

namespace {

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
                                          });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "args: 6\n"
            "arg 0: [with spaces]\n"
            "arg 1: [\xc3\xa9t\xc3\xa9 \xe4\xb8\xad]\n"
            "arg 2: []\n"
            "arg 3: [quote\"inside]\n"
            "arg 4: []\n"
            "arg 5: [back\\slash\\]\n");
}

TEST(TavrolinExecutableTest, ExitsWithTheCodeTheApplicationGaveWithItsCloseRequest) {
  for (const char* code : {"0", "1", "2", "7"}) {
    SCOPED_TRACE(code);
    const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE, {"--exit-with", code});
    EXPECT_EQ(run.exit_code, std::stoi(code)) << run.err;
    EXPECT_EQ(run.out, "args: 2\narg 0: [--exit-with]\narg 1: [" + std::string(code) + "]\n");
    EXPECT_EQ(run.err, "exiting with " + std::string(code) + "\n");
  }
}

// The last code given counts, also when it is given while the engine shuts down.
TEST(TavrolinExecutableTest, ExitsWithTheCodeTheApplicationGaveAtShutDown) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE, {"--exit-at-shutdown", "5"});
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_EQ(run.out, "args: 2\narg 0: [--exit-at-shutdown]\narg 1: [5]\n");
}

// An engine library that offers only the engine's C interface runs the program too, which then
// does without what lies beyond it: the application's exit code (0 after a normal close) and the
// log file.
TEST(TavrolinExecutableTest, RunsWithAnEngineThatOffersOnlyItsInterface) {
  const tavrolin::TempFolder folder;  // the suite may run in several build trees at once
  const std::string log_file = folder.File("tavrolin.log");
  const struct {
    const char* engine;
    const char* executable;
    int exit_code;
    bool log_file_written;
  } cases[] = {
      {"the build's engine", HOST_TEST_EXECUTABLE, 7, true},
      {"an engine with only its interface", HOST_TEST_EXECUTABLE_WITH_INTERFACE_ONLY_ENGINE, 0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine);
    std::remove(log_file.c_str());
    const RunResult run =
        RunExecutable(c.executable, {"--exit-with", "7"}, {{"TAVROLIN_LOG_FILE", log_file}});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.out, "args: 2\narg 0: [--exit-with]\narg 1: [7]\n");
    EXPECT_EQ(run.err, "exiting with 7\n");
    EXPECT_EQ(std::ifstream(log_file).is_open(), c.log_file_written);
  }
}

TEST(TavrolinExecutableTest, MissingApplicationModuleExitsWithOne) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE_WITHOUT_MODULE, {"ignored"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
  EXPECT_THAT(run.out, IsEmpty());
}

}  // namespace
