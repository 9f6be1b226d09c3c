#include "engine/channel_trace.h"

#include <flutter_windows.h>
#include <flutter_windows_extensions.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/testing/scoped_environment.h"
#include "base/testing/temp_folder.h"
#include "engine/testing/running_engine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The whole text matches `pattern`, an ECMAScript regular expression (GoogleTest's own are a
// reduced dialect on Windows).
MATCHER_P(MatchesRegex, pattern, "matches " + ::testing::PrintToString(pattern)) {
  return std::regex_match(arg, std::regex(pattern));
}

// Stands in the patterns for a time in microseconds: some digits, whatever their value.
constexpr char kAnyMicros[] = "[0-9]+";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each round takes the text up to the next end of line and goes on just behind it: "a\nb\n"
  // gives "a" and "b", with start ending at 4, the size of the text. Empty text gives no lines and
  // passes the check below. A last piece without an end of line is reported and left out of the
  // result.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no end of line";
  return lines;
}

// The line for a message, with any times; `reply_hex` null for a message never answered.
std::string LinePattern(const std::string& direction, const std::string& channel,
                        const std::string& hex, const char* reply_hex) {
  // The channel comes with its JSON quotes and with its backslashes escaped for the regular
  // expression, whereas the direction is bare and gets its quotes here. Sizes are worked out from
  // the hex text at two digits a byte, so "0c01ff" expects a size of 3.
  std::string pattern = std::string("\\{\"time_us\":") + kAnyMicros + ",\"direction\":\"" +
                        direction + "\",\"channel\":" + channel +
                        ",\"size\":" + std::to_string(hex.size() / 2) + ",\"hex\":\"" + hex + "\",";
  if (reply_hex == nullptr) {
    return pattern + "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null\\}";
  }
  // An empty reply_hex takes this path, not the one above: a message answered with nothing has
  // reply size 0, a reply time and "" as hex, while one never answered has null in all three.
  return pattern + "\"reply_size\":" + std::to_string(std::string(reply_hex).size() / 2) +
         ",\"reply_time_us\":" + kAnyMicros + ",\"reply_hex\":\"" + reply_hex + "\"\\}";
}

TEST(ChannelTraceTest, WritesEachMessageWhenAnsweredAndTheUnansweredAtTheEnd) {
  // Declared outside the block, since the trace still writes to it while being destroyed at the
  // block's end.
  std::string written;
  {
    ChannelTrace trace([&written](const std::string& line) { written += line; },
                       ChannelTrace::Clock::now());
    const uint8_t message[] = {0x0c, 0x01, 0xff};
    // The channel name holds a quote, a backslash and a control character, the ones a JSON string
    // must escape.
    const uint64_t answered =
        trace.Begin(ChannelTrace::Direction::kToPlatform, "a\"b\\c\x01", message, 3);
    const uint64_t held = trace.Begin(ChannelTrace::Direction::kToApp, "held", nullptr, 0);
    const uint64_t empty = trace.Begin(ChannelTrace::Direction::kToApp, "none", message, 1);
    EXPECT_NE(answered, 0u);
    EXPECT_NE(answered, held);

    // Answered in another order than begun, which shows that lines follow the answers: "none" is
    // written before the first message.
    trace.Answer(empty, nullptr, 0);
    const uint8_t reply[] = {0x00, 0xab};
    trace.Answer(answered, reply, 2);
    trace.Answer(answered, reply, 1);  // Already answered: ignored.
    trace.Answer(0, reply, 1);         // Not a message: ignored.
    // Only the two answered messages have lines so far; the ignored answers added none, and "held"
    // has to wait for the end of the trace.
    EXPECT_EQ(SplitLines(written).size(), 2u);
    (void)held;
  }
  EXPECT_THAT(SplitLines(written),
              ElementsAre(MatchesRegex(LinePattern("to_app", "\"none\"", "0c", "")),
                          MatchesRegex(LinePattern("to_platform", "\"a\\\\\"b\\\\\\\\c\\\\u0001\"",
                                                   "0c01ff", "00ab")),
                          MatchesRegex(LinePattern("to_app", "\"held\"", "", nullptr))));
}

// An answered message's id stays answered after a later message takes its place, and the messages
// never answered are written in the order they were sent, whatever places they took.
TEST(ChannelTraceTest, IdsOfAnsweredMessagesStayAnsweredAndTheUnansweredKeepTheirOrder) {
  std::string written;
  {
    ChannelTrace trace([&written](const std::string& line) { written += line; },
                       ChannelTrace::Clock::now());
    const uint8_t reply[] = {0x01};
    const uint64_t first = trace.Begin(ChannelTrace::Direction::kToApp, "first", nullptr, 0);
    const uint64_t second = trace.Begin(ChannelTrace::Direction::kToApp, "second", nullptr, 0);
    trace.Begin(ChannelTrace::Direction::kToApp, "third", nullptr, 0);
    trace.Answer(second, nullptr, 0);
    trace.Answer(first, nullptr, 0);
    const uint64_t fourth = trace.Begin(ChannelTrace::Direction::kToApp, "fourth", nullptr, 0);
    trace.Begin(ChannelTrace::Direction::kToApp, "fifth", nullptr, 0);
    EXPECT_NE(fourth, first);
    trace.Answer(first, reply, 1);   // Answered already: ignored.
    trace.Answer(second, reply, 1);  // Answered already: ignored.
  }
  EXPECT_THAT(SplitLines(written),
              ElementsAre(MatchesRegex(LinePattern("to_app", "\"second\"", "", "")),
                          MatchesRegex(LinePattern("to_app", "\"first\"", "", "")),
                          MatchesRegex(LinePattern("to_app", "\"third\"", "", nullptr)),
                          MatchesRegex(LinePattern("to_app", "\"fourth\"", "", nullptr)),
                          MatchesRegex(LinePattern("to_app", "\"fifth\"", "", nullptr))));
}

// A start-up step's line, from its start (negative before the trace's origin) and duration.
TEST(ChannelTraceTest, WritesStartupStepsAndTheFirstReplyOnce) {
  std::string written;
  const ChannelTrace::Clock::time_point origin = ChannelTrace::Clock::now();
  ChannelTrace trace([&written](const std::string& line) { written += line; }, origin);
  trace.RecordStartupStep("window", origin - std::chrono::microseconds(2500),
                          std::chrono::microseconds(2000));
  trace.RecordStartupStep("a\"b", origin + std::chrono::microseconds(40),
                          std::chrono::microseconds(7));
  // Answers before the first-reply clock starts time nothing; after it, only the first does.
  trace.Answer(trace.Begin(ChannelTrace::Direction::kToApp, "early", nullptr, 0), nullptr, 0);
  trace.TimeFirstReplyFrom(origin);
  const uint64_t first = trace.Begin(ChannelTrace::Direction::kToPlatform, "first", nullptr, 0);
  const uint64_t second = trace.Begin(ChannelTrace::Direction::kToPlatform, "second", nullptr, 0);
  trace.Answer(second, nullptr, 0);
  trace.Answer(first, nullptr, 0);
  trace.TimeFirstReplyFrom(ChannelTrace::Clock::now());  // Once only.
  trace.Answer(trace.Begin(ChannelTrace::Direction::kToApp, "late", nullptr, 0), nullptr, 0);
  EXPECT_THAT(SplitLines(written),
              ElementsAre("{\"time_us\":-2500,\"startup_step\":\"window\",\"duration_us\":2000}",
                          "{\"time_us\":40,\"startup_step\":\"a\\\"b\",\"duration_us\":7}",
                          MatchesRegex(LinePattern("to_app", "\"early\"", "", "")),
                          MatchesRegex(LinePattern("to_platform", "\"second\"", "", "")),
                          MatchesRegex("\\{\"time_us\":0,\"startup_step\":\"first_reply\","
                                       "\"duration_us\":[0-9]+\\}"),
                          MatchesRegex(LinePattern("to_platform", "\"first\"", "", "")),
                          MatchesRegex(LinePattern("to_app", "\"late\"", "", ""))));
}

// Binary mode keeps the ends of lines as they were written. A file that cannot be opened gives
// empty text, so the comparisons fail on missing lines.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Counts replies whatever their size, so an empty one counts too.
void OnReply(const uint8_t* /*data*/, size_t /*size*/, void* user_data) {
  ++*static_cast<int*>(user_data);
}

// The only test here that creates an engine: the trace file is opened once per process.
TEST(ChannelTraceTest, EngineRecordsBothDirectionsFromTheVariable) {
  // A folder of this run's own: the suite may run in several build trees at once.
  const tavrolin::TempFolder folder;
  const std::string path = folder.File("channel_trace_test.jsonl");
  {
    const tavrolin::ScopedEnvironment trace("TAVROLIN_TRACE_CHANNELS", path);
    ASSERT_TRUE(trace.ok());
    engine_testing::RunningEngine running(
        engine_testing::WithArguments({"send test/platform hi", "send test/nobody x", "frame"}));
    ASSERT_NE(running.controller(), nullptr);
    for (const char* name : {"First", "Sec\"ond", "First"}) {
      ASSERT_NE(FlutterDesktopEngineGetPluginRegistrar(running.engine(), name), nullptr);
    }
    engine_testing::ChannelRecorder platform(running.messenger(), "test/platform");
    engine_testing::ChannelRecorder forwarded(running.messenger(), "test/reply");
    ASSERT_TRUE(platform.WaitForMessages(1));
    engine_testing::Respond(running.messenger(), platform.messages()[0].response_handle, "ok");

    int replies = 0;
    const uint8_t ping[] = {'p'};
    ASSERT_TRUE(FlutterDesktopMessengerSendWithReply(running.messenger(), "test/echo", ping, 1,
                                                     OnReply, &replies));
    ASSERT_TRUE(FlutterDesktopMessengerSend(running.messenger(), "test/hold", ping, 1));
    ASSERT_TRUE(engine_testing::PumpUntil([&replies] { return replies == 1; }));
    // The module forwards both replies it got on test/reply; they stay unanswered.
    ASSERT_TRUE(forwarded.WaitForMessages(2));
    // A step of the host's: it began 5 ms ago and took 3 ms.
    FlutterDesktopEngineRecordStartupStep(running.engine(), "window", 5000, 3000);
  }
  std::vector<std::string> message_lines;
  std::vector<std::string> registrar_lines;
  std::vector<std::string> startup_lines;
  for (const std::string& line : SplitLines(ReadFile(path))) {
    if (line.find("\"registrar\":") != std::string::npos) {
      registrar_lines.push_back(line);
    } else if (line.find("\"startup_step\":") != std::string::npos) {
      startup_lines.push_back(line);
    } else {
      message_lines.push_back(line);
    }
  }
  // The engine's own steps as it starts (the module's load within the engine's start), its
  // first frame and first answer (in either order), and the host's step.
  auto startup_line = [](const std::string& step, const char* duration) {
    return MatchesRegex(std::string("\\{\"time_us\":-?[0-9]+,\"startup_step\":\"") + step +
                        "\",\"duration_us\":" + duration + "\\}");
  };
  ASSERT_EQ(startup_lines.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(startup_lines.begin(), startup_lines.begin() + 2),
              ElementsAre(startup_line("application_module", kAnyMicros),
                          startup_line("engine", kAnyMicros)));
  EXPECT_THAT(std::vector<std::string>(startup_lines.begin() + 2, startup_lines.begin() + 4),
              UnorderedElementsAre(startup_line("first_frame", kAnyMicros),
                                   startup_line("first_reply", kAnyMicros)));
  EXPECT_THAT(startup_lines[4], startup_line("window", "3000"));
  // Every request in order; at shut-down each registrar once, newest first.
  auto registrar_line = [](const std::string& name, const std::string& event) {
    return MatchesRegex(std::string("\\{\"time_us\":") + kAnyMicros + ",\"registrar\":\"" + name +
                        "\",\"event\":\"" + event + "\"\\}");
  };
  EXPECT_THAT(
      registrar_lines,
      ElementsAre(registrar_line("First", "requested"), registrar_line("Sec\\\\\"ond", "requested"),
                  registrar_line("First", "requested"), registrar_line("Sec\\\\\"ond", "destroyed"),
                  registrar_line("First", "destroyed")));
  // "hi", "ok", "x" and "p" in hex; test/nobody has no handler, so its reply is empty.
  EXPECT_THAT(message_lines,
              UnorderedElementsAre(
                  MatchesRegex(LinePattern("to_platform", "\"test/platform\"", "6869", "6f6b")),
                  MatchesRegex(LinePattern("to_platform", "\"test/nobody\"", "78", "")),
                  MatchesRegex(LinePattern("to_platform", "\"test/reply\"", "6f6b", nullptr)),
                  MatchesRegex(LinePattern("to_platform", "\"test/reply\"", "", nullptr)),
                  MatchesRegex(LinePattern("to_app", "\"test/echo\"", "70", "70")),
                  MatchesRegex(LinePattern("to_app", "\"test/hold\"", "70", nullptr))));
}

}  // namespace
}  // namespace engine
