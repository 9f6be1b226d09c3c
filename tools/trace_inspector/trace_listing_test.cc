/*
 * Runs PrintTrace over a small trace held in memory and compares the text and the exit code. List
 * stands in for the source of lines, so no file is read, and the tests differ only in the lines
 * and the filter they pass.
 */
#include "tools/trace_inspector/trace_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace trace_inspector {
namespace {

// The listing of `lines` under `filter`, and its exit code.
std::pair<std::string, int> List(const std::vector<std::string>& lines, const TraceFilter& filter) {
  size_t next = 0;
  std::ostringstream out;
  const int code = PrintTrace(
      "t.jsonl",
      [&](std::string* line) {
        // Reports the end once each line has been handed out, which is what stops PrintTrace's
        // loop.
        if (next == lines.size()) return false;
        *line = lines[next++];
        return true;
      },
      filter, out);
  return {out.str(), code};
}

// Holds each kind of record and one malformed line, the fourth. The times are not in order, which
// shows that the listing keeps the order of the lines.
const std::vector<std::string> kTrace = {
    R"({"time_us":3,"registrar":"P","event":"requested"})",
    R"({"time_us":-50,"startup_step":"window","duration_us":40})",
    R"({"time_us":10,"direction":"to_platform","channel":"a.x","size":1,"hex":"00",)"
    R"("reply_size":1,"reply_time_us":700,"reply_hex":"01"})",
    "not a line",
    R"({"time_us":20,"direction":"to_app","channel":"b","size":1,"hex":"01",)"
    R"("reply_size":null,"reply_time_us":null,"reply_hex":null})",
};

TEST(TraceListingTest, FiltersTheDecodedListingAndSkipsMalformedLines) {
  TraceFilter everything;
  EXPECT_EQ(List(kTrace, everything),
            std::make_pair(std::string("+3us registrar P requested\n"
                                       "-50us startup window took 40us\n"
                                       "+10us to_platform a.x (1 bytes): null\n"
                                       "  reply after 700us (1 bytes): true\n"
                                       "+20us to_app b (1 bytes): true\n"
                                       "  no reply\n"),
                           1));
  // The conditions add up: the message at 10us is on a.x and took 700us, so it stays. The
  // registrar line at 3us and the step at -50us lie before 5us, and the message at 20us is on
  // another channel.
  TraceFilter slow_a;
  slow_a.channels = {"a.*"};
  slow_a.min_answer_us = 500;
  slow_a.from_us = 5;
  EXPECT_EQ(List(kTrace, slow_a).first,
            "+10us to_platform a.x (1 bytes): null\n"
            "  reply after 700us (1 bytes): true\n");
  // Index 4 is the unanswered message after the malformed line; without that line the exit code is
  // 0.
  EXPECT_EQ(List({kTrace[4]}, everything).second, 0);
}

}  // namespace
}  // namespace trace_inspector
