/*
 * Checks which fields ScanTraceLine fills from literal trace lines, and which lines it refuses.
 * The first test sends good lines of each kind through one ScannedLine, so a later line also has
 * to overwrite what an earlier one left there. The second test gives each bad line to the scan and
 * to codec_text::ParseTraceLine, which ties the two readings to the same refusals.
 */
#include "tools/trace_inspector/trace_line_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_text/channel_trace_reader.h"

namespace trace_inspector {
namespace {

TEST(TraceLineScanTest, ReadsTheEngineLines) {
  ScannedLine line;
  const char* error = nullptr;
  // The two raw literals join into one line. The views in `line` can be read after the call
  // because they point into a literal, which lives as long as the program.
  ASSERT_TRUE(ScanTraceLine(
      R"({"time_us":1520,"direction":"to_platform","channel":"a\"b","size":3,"hex":"0c0100",)"
      R"("reply_size":1,"reply_time_us":87,"reply_hex":"00"})",
      &line, &error));
  EXPECT_FALSE(line.is_registrar);
  EXPECT_EQ(line.time_us, 1520);
  EXPECT_EQ(line.direction, "to_platform");
  // The escaped quote must not end the string, and the backslash stays in the view: four
  // characters, not three.
  EXPECT_EQ(line.channel, R"(a\"b)");
  EXPECT_EQ(line.hex, "0c0100");
  EXPECT_TRUE(line.answered);
  EXPECT_EQ(line.reply_hex, "00");
  EXPECT_EQ(line.reply_time_us, 87);

  ASSERT_TRUE(ScanTraceLine(
      R"({"time_us":5,"direction":"to_app","channel":"c\\","size":0,"hex":"",)"
      R"("reply_size":null,"reply_time_us":null,"reply_hex":null,"later":"x"})",  // A key it does
                                                                                  // not know.
      &line, &error));
  // Here the backslash before the closing quote is itself escaped. A scan that looked only at the
  // character before a quote would run past the end of the name.
  EXPECT_EQ(line.channel, R"(c\\)");
  // The first line left `answered` true, so a null reply_hex has to set it back.
  EXPECT_FALSE(line.answered);

  // Sizes that do not match the hex: the hex counts.
  ASSERT_TRUE(
      ScanTraceLine(R"({"time_us":1,"direction":"to_app","channel":"c","size":5,"hex":"0c0100",)"
                    R"("reply_size":9,"reply_time_us":3,"reply_hex":""})",
                    &line, &error));
  // Three bytes stand in the hex although `size` says 5.
  EXPECT_EQ(line.hex, "0c0100");
  // An empty reply_hex is still an answer; only null means there was none.
  EXPECT_TRUE(line.answered);
  EXPECT_EQ(line.reply_hex, "");

  // Blanks are allowed around the braces, colons and commas.
  ASSERT_TRUE(ScanTraceLine(R"( { "time_us" : 310 , "registrar":"P","event":"requested" } )", &line,
                            &error));
  EXPECT_TRUE(line.is_registrar);
  EXPECT_EQ(line.name, "P");
  EXPECT_EQ(line.event, "requested");

  ASSERT_TRUE(ScanTraceLine(R"({"time_us":-2210,"startup_step":"window","duration_us":2050})",
                            &line, &error));
  EXPECT_TRUE(line.is_startup_step);
  EXPECT_EQ(line.time_us, -2210);
  EXPECT_EQ(line.name, "window");
  EXPECT_EQ(line.duration_us, 2050);
}

// Every line the full reader refuses, the scan refuses too (hex digits aside, which the scan
// does not read).
TEST(TraceLineScanTest, RefusesWhatTheReaderRefuses) {
  // Left without its closing brace, so that a case can break off here, close the object or add
  // reply keys.
  const std::string message = R"("direction":"to_app","channel":"c","size":1,"hex":"00")";
  // Among the cases: odd digit counts ("0", "000"), each required key left out in turn, a
  // reply_hex without its reply_time_us, a missing comma, and a time of twenty nines, which is
  // beyond the int64_t maximum of 9223372036854775807.
  for (const std::string& bad : std::vector<std::string>{
           std::string(""),
           std::string("garbage"),
           std::string("{"),
           R"({"time_us":1,)" + message,
           R"({"time_us":1,)" + message + "} x",
           R"({"time_us":1,"direction":"to_app","channel":"c","hex":"0"})",
           R"({"time_us":1,"direction":"to_app","channel":"c"})",
           R"({"time_us":1,"channel":"c","hex":"00"})",
           R"({"direction":"to_app","channel":"c","hex":"00"})",
           R"({"time_us":1,"direction":"to_app","channel":"c,"hex":"00"})",
           R"({"time_us":1,)" + message + R"(,"reply_hex":"000","reply_time_us":1})",
           R"({"time_us":1,)" + message + R"(,"reply_hex":"00"})",
           R"({"time_us":1,"registrar":"P"})",
           R"({"time_us":1 "registrar":"P","event":"destroyed"})",
           R"({"time_us":99999999999999999999,"registrar":"P","event":"destroyed"})",
           R"({"time_us":1,"startup_step":"engine"})",
           R"({"startup_step":"engine","duration_us":5})",
       }) {
    SCOPED_TRACE(bad);
    ScannedLine line;
    // Set to null for each case, so a text left by the case before cannot satisfy the check below.
    const char* error = nullptr;
    EXPECT_FALSE(ScanTraceLine(bad, &line, &error));
    EXPECT_NE(error, nullptr);
    codec_text::TraceLine parsed;
    std::string reader_error;
    EXPECT_FALSE(codec_text::ParseTraceLine(bad, &parsed, &reader_error));
  }
}

}  // namespace
}  // namespace trace_inspector
