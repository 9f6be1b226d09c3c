#include "codec_text/channel_trace_reader.h"

#include <gtest/gtest.h>

#include <variant>

namespace codec_text {
namespace {

TEST(ChannelTraceReaderTest, ReadsAnsweredAndUnansweredMessages) {
  TraceLine parsed;
  std::string error;
  // The escapes in the channel decode to a quote, a backslash and the byte 0x01. `reply_hex` is an
  // empty string, not null, so the reply must be present with no bytes.
  ASSERT_TRUE(ParseTraceLine(
      "{\"time_us\":1520,\"direction\":\"to_platform\",\"channel\":\"a\\\"\\\\\\u0001\","
      "\"size\":3,\"hex\":\"0c01ff\",\"reply_size\":0,\"reply_time_us\":87,\"reply_hex\":\"\","
      "\"later\":\"skipped\"}",
      &parsed, &error))
      << error;
  ASSERT_TRUE(std::holds_alternative<TracedMessage>(parsed));
  const TracedMessage& traced = std::get<TracedMessage>(parsed);
  EXPECT_EQ(traced.time_us, 1520);
  EXPECT_EQ(traced.direction, "to_platform");
  EXPECT_EQ(traced.channel, "a\"\\\x01");
  EXPECT_EQ(traced.message, (std::vector<uint8_t>{0x0c, 0x01, 0xff}));
  ASSERT_TRUE(traced.reply.has_value());
  EXPECT_TRUE(traced.reply->empty());
  EXPECT_EQ(traced.reply_time_us, 87);

  // `traced` refers into `parsed`, which this call overwrites, so the checks on the first message
  // have to come before it. A null `reply_hex` means no reply at all, unlike the empty one above.
  ASSERT_TRUE(ParseTraceLine(
      "{\"time_us\":1,\"direction\":\"to_app\",\"channel\":\"h\",\"size\":0,\"hex\":\"\","
      "\"reply_size\":null,\"reply_time_us\":null,\"reply_hex\":null}",
      &parsed, &error))
      << error;
  EXPECT_FALSE(std::get<TracedMessage>(parsed).reply.has_value());
}

TEST(ChannelTraceReaderTest, ReadsRegistrarLines) {
  TraceLine parsed;
  std::string error;
  ASSERT_TRUE(ParseTraceLine(
      "{\"time_us\":310,\"registrar\":\"Printing\\\"Plugin\",\"event\":\"destroyed\"}", &parsed,
      &error))
      << error;
  ASSERT_TRUE(std::holds_alternative<TracedRegistrar>(parsed));
  const TracedRegistrar& registrar = std::get<TracedRegistrar>(parsed);
  EXPECT_EQ(registrar.time_us, 310);
  EXPECT_EQ(registrar.registrar, "Printing\"Plugin");
  EXPECT_EQ(registrar.event, "destroyed");
}

TEST(ChannelTraceReaderTest, ReadsStartupStepLines) {
  TraceLine parsed;
  std::string error;
  ASSERT_TRUE(ParseTraceLine("{\"time_us\":-2210,\"startup_step\":\"window\",\"duration_us\":2050}",
                             &parsed, &error))
      << error;
  ASSERT_TRUE(std::holds_alternative<TracedStartupStep>(parsed));
  const TracedStartupStep& step = std::get<TracedStartupStep>(parsed);
  EXPECT_EQ(step.time_us, -2210);
  EXPECT_EQ(step.step, "window");
  EXPECT_EQ(step.duration_us, 2050);
}

TEST(ChannelTraceReaderTest, RejectsMalformedLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "at offset 0: expected '{'"},
      {"{\"time_us\":1", "at offset 12: expected ','"},
      {"{\"time_us\":x}", "at offset 11: expected a string, a number or null"},
      {"{\"time_us\":1,\"direction\":\"d\",\"channel\":\"c\"}", "missing or malformed \"hex\""},
      {"{\"time_us\":1,\"direction\":\"d\",\"channel\":\"c\",\"hex\":\"0g\"}",
       "missing or malformed \"hex\""},
      {"{\"time_us\":1,\"direction\":\"d\",\"channel\":\"c\",\"hex\":\"\",\"reply_hex\":\"00\"}",
       "missing or malformed \"reply_time_us\""},
      {"{\"channel\":\"\\q\"}", "at offset 14: unknown escape"},
      {"{\"channel\":\"\\u00e9\"}", "at offset 14: unsupported \\u escape"},
      {"{\"channel\":\"abc", "at offset 15: unterminated string"},
      {"{} x", "at offset 3: unexpected text after the object"},
      {"{\"time_us\":1,\"registrar\":\"R\"}", "missing or malformed \"event\""},
      {"{\"time_us\":1,\"startup_step\":\"engine\"}", "missing or malformed \"duration_us\""},
      {"{\"time_us\":1,\"startup_step\":null,\"duration_us\":1}",
       "missing or malformed \"startup_step\""},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    TraceLine parsed;
    std::string error;
    EXPECT_FALSE(ParseTraceLine(line, &parsed, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace codec_text
