/*
 * Checks ParseTraceOptions from both sides: complete command lines with the fields they must set,
 * and bad ones with the exact error text. ParseTraceOptions changes only what its arguments name,
 * so each command line starts from a fresh TraceOptions.
 */
#include "tools/trace_inspector/trace_options.h"

#include <gtest/gtest.h>

namespace trace_inspector {
namespace {

using Args = std::vector<std::string>;

TEST(TraceOptionsTest, ReadsEveryOption) {
  TraceOptions options;
  std::string error;
  ASSERT_TRUE(
      ParseTraceOptions({"--stats", "--json", "--channel", "a*", "--channel", "b", "--direction",
                         "to_app", "--min-time", "5", "--from", "10", "--to", "20", "trace.jsonl"},
                        &options, &error))
      << error;
  EXPECT_EQ(options.output, TraceOptions::Output::kStats);
  EXPECT_TRUE(options.json);
  EXPECT_EQ(options.trace_path, "trace.jsonl");
  // Both patterns are kept, in the order given.
  EXPECT_EQ(options.filter.channels, (Args{"a*", "b"}));
  EXPECT_EQ(options.filter.direction, "to_app");
  EXPECT_EQ(options.filter.min_answer_us, 5);
  EXPECT_EQ(options.filter.from_us, 10);
  EXPECT_EQ(options.filter.to_us, 20);

  // Without this reset the kStats left from above would clash with --html, and "t" would count as
  // a second trace file.
  options = TraceOptions();
  ASSERT_TRUE(ParseTraceOptions({"--html", "page.html", "t"}, &options, &error));
  EXPECT_EQ(options.output, TraceOptions::Output::kHtml);
  EXPECT_EQ(options.html_path, "page.html");

  // The kHtml from the last command line would make --follow fail.
  options = TraceOptions();
  ASSERT_TRUE(ParseTraceOptions({"--follow", "t"}, &options, &error));
  EXPECT_TRUE(options.follow);
  EXPECT_EQ(options.output, TraceOptions::Output::kListing);
}

TEST(TraceOptionsTest, RefusesBadCommandLines) {
  struct Case {
    Args args;
    const char* error;
  };
  // The rows fail at different stages. A lone "--channel" stops in the loop, before the missing
  // trace file is noticed; "--stats --html" also stops there, while the --follow and --json rows
  // get through the loop and fail in the checks after it.
  for (const Case& c : std::vector<Case>{
           {{}, "no trace file"},
           {{"a", "b"}, "more than one trace file"},
           {{"--channel"}, "--channel needs a value"},
           {{"--direction", "up", "t"}, "--direction is to_platform or to_app"},
           {{"--min-time", "-1", "t"}, "--min-time needs a number of microseconds"},
           {{"--from", "1x", "t"}, "--from needs a number of microseconds"},
           {{"--bogus", "t"}, "unknown option --bogus"},
           {{"--follow", "--stats", "t"}, "--follow lists; it does not go with --stats or --html"},
           {{"--json", "t"}, "--json goes with --stats"},
           {{"--stats", "--html", "p", "t"}, "--stats and --html do not go together"},
       }) {
    TraceOptions options;
    std::string error;
    EXPECT_FALSE(ParseTraceOptions(c.args, &options, &error));
    // The texts are compared whole, so rewording a message means changing its row here.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace trace_inspector
