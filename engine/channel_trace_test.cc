/*
 * Checks the lines a channel trace writes, first with a ChannelTrace fed by hand, then with a
 * whole engine that finds the trace file through an environment variable. Both tests build the
 * expected lines as regular expressions with LinePattern, because the times differ from run to
 * run, and cut the written text with SplitLines. A line appears once its message is answered, and
 * the unanswered ones only when the trace goes. So each test closes the scope of the trace or the
 * engine before it compares the full output.
 */
#include "engine/channel_trace.h"

#include <flutter_windows.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/testing/scoped_environment.h"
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
  const std::string path = ::testing::TempDir() + "channel_trace_test.jsonl";
  {
    // Has to be set before the engine is made, because the engine reads the environment while it
    // is constructed.
    const tavrolin::ScopedEnvironment trace("TAVROLIN_TRACE_CHANNELS", path);
    ASSERT_TRUE(trace.ok());
    engine_testing::RunningEngine running(
        engine_testing::WithArguments({"send test/platform hi", "send test/nobody x"}));
    ASSERT_NE(running.controller(), nullptr);
    // Asks for "First" twice, so that the trace shows two requests but a single destruction. The
    // quote in the other name checks the escaping in registrar lines.
    for (const char* name : {"First", "Sec\"ond", "First"}) {
      ASSERT_NE(FlutterDesktopEngineGetPluginRegistrar(running.engine(), name), nullptr);
    }
    engine_testing::ChannelRecorder platform(running.messenger(), "test/platform");
    engine_testing::ChannelRecorder forwarded(running.messenger(), "test/reply");
    ASSERT_TRUE(platform.WaitForMessages(1));
    // The module passes this "ok" on as a message on test/reply, which the trace records as 6f6b.
    engine_testing::Respond(running.messenger(), platform.messages()[0].response_handle, "ok");

    int replies = 0;
    const uint8_t ping[] = {'p'};
    ASSERT_TRUE(FlutterDesktopMessengerSendWithReply(running.messenger(), "test/echo", ping, 1,
                                                     OnReply, &replies));
    // The module keeps this message without an answer, so its line ends in nulls.
    ASSERT_TRUE(FlutterDesktopMessengerSend(running.messenger(), "test/hold", ping, 1));
    ASSERT_TRUE(engine_testing::PumpUntil([&replies] { return replies == 1; }));
    // The module forwards both replies it got on test/reply; they stay unanswered.
    ASSERT_TRUE(forwarded.WaitForMessages(2));
  }
  // Read only after the engine is gone, when the unanswered messages and the destroyed registrars
  // have been written too.
  std::vector<std::string> message_lines;
  std::vector<std::string> registrar_lines;
  // Registrar lines are told apart by their own key. They have a fixed order, while message lines
  // come as answers arrive from two threads, so the two lists are compared in different ways.
  for (const std::string& line : SplitLines(ReadFile(path))) {
    (line.find("\"registrar\":") == std::string::npos ? message_lines : registrar_lines)
        .push_back(line);
  }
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
