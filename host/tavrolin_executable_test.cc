// Runs the executable itself, from a test bundle beside the host test module (which logs its
// arguments and closes the window), and checks what a user of the program sees: exit codes,
// output, and the arguments the application receives. Where the output goes with and without a
// console or debugger is checked in tavrolin_executable_headless_test.cc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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

TEST(TavrolinExecutableTest, MissingApplicationModuleExitsWithOne) {
  const RunResult run = RunExecutable(HOST_TEST_EXECUTABLE_WITHOUT_MODULE, {"ignored"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("Failed to create view controller.\n"));
  EXPECT_THAT(run.out, IsEmpty());
}

}  // namespace
