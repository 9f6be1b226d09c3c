// The heartbeat file of a run, decoded by flatc against the storage schema (Linux only: flatc is
// a program of the build machine, which a Windows program cannot start).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/testing/end_to_end_fixture.h"
#include "host/testing/executable_run.h"

namespace {

using ::host_testing::EndToEndTest;
using ::host_testing::ReadFile;
using ::host_testing::RunExecutable;
using ::host_testing::RunResult;
using ::testing::MatchesRegex;

TEST_F(EndToEndTest, HeartbeatFileHoldsTodayForTheUserAgent) {
  PlaceExampleConfiguration();
  const RunResult run = Run({});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Complete: the run ended after its worker had written it.
  const RunResult flatc =
      RunExecutable(FLATC_EXECUTABLE, {"--json", "--raw-binary", "-o", root_.string(),
                                       HEARTBEAT_SCHEMA, "--", DefaultAppHeartbeatFile().string()});
  ASSERT_EQ(flatc.exit_code, 0) << flatc.err;
  const std::string json = ReadFile((root_ / "heartbeats-__FIRAPP_DEFAULT.json").string());
  EXPECT_THAT(json, MatchesRegex(R"(\{
  last_recorded_date: "[0-9]{4}-[0-9]{2}-[0-9]{2}",
  agents: \[
    \{
      agent: ".*fire-cpp/.*",
      dates: \[
        "[0-9]{4}-[0-9]{2}-[0-9]{2}"
      \]
    \}
  \]
\}
?)"));
}

}  // namespace
