#include "tools/trace_inspector/trace_html.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trace_inspector {
namespace {

codec_text::TracedMessage Message(int64_t time_us, const char* direction, const char* channel) {
  codec_text::TracedMessage message;
  message.time_us = time_us;
  message.direction = direction;
  message.channel = channel;
  return message;
}

// The data cannot end the script element, whatever the channel, registrar or message holds.
TEST(TraceHtmlTest, TheDataCannotEndTheScript) {
  TracePage page;
  codec_text::TracedMessage message =
      Message(7, "to_app", "x</script><script>alert(1)</script><!--");
  message.message = {0x07, 0x09, '<', '/', 's', 'c', 'r', 'i', 'p', 't', '>'};  // A string.
  page.AddMessage(message);
  page.AddRegistrar({3, "</SCRIPT>", "requested"});
  const std::string html = page.Html("</script>.jsonl", "{}");
  const size_t data = html.find("const TRACE_DATA = ");
  ASSERT_NE(data, std::string::npos);
  const size_t end = html.find("</script>", data);
  EXPECT_EQ(html.find("</script>", end + 1), std::string::npos);  // The page's one closing tag.
  EXPECT_EQ(html.find("<!--", data), std::string::npos);
  EXPECT_NE(html.find(R"(x\u003c/script\u003e\u003cscript\u003ealert(1))", data),
            std::string::npos);
  EXPECT_NE(html.find(R"([7,-1,0,1,11,-1,"\"\u003c/script\u003e\"",null,0])", data),
            std::string::npos);
  EXPECT_EQ(html.find("/*TRACE_DATA*/"), std::string::npos);
}

// Each exchange says whether its reply is an error envelope; the start-up steps are in the data.
TEST(TraceHtmlTest, MarksErrorRepliesAndHoldsTheStartupSteps) {
  TracePage page;
  codec_text::TracedMessage message = Message(5, "to_platform", "c");
  message.reply_time_us = 9;
  // [code, message, details]: ["e", null, null]; then a plain answer, [true].
  message.reply = std::vector<uint8_t>{0x0c, 0x03, 0x07, 0x01, 'e', 0x00, 0x00};
  page.AddMessage(message);
  message.reply = std::vector<uint8_t>{0x0c, 0x01, 0x01};
  page.AddMessage(message);
  page.AddStartupStep({-2210, "window", 2050});
  const std::string html = page.Html("t.jsonl", "{}");
  EXPECT_NE(html.find(R"([5,9,0,0,0,7,"empty","[\"e\", null, null]",1])"), std::string::npos);
  EXPECT_NE(html.find(R"([5,9,0,0,0,3,"empty","[true]",0])"), std::string::npos);
  EXPECT_NE(html.find(R"("startup_steps":[[-2210,2050,"window"]])"), std::string::npos);
}

}  // namespace
}  // namespace trace_inspector
