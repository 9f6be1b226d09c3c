/*
 * Checks the escaping against a table of exact outputs, then logs the shortened and the full
 * escaped text and compares the two recorded messages. They can match for overlong texts only
 * because the log cuts both at the same length.
 */
#include "firebase_app/base/escaped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebase_app/base/log.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

TEST(EscapedTextTest, EscapesQuotesBackslashesAndControlBytesOnly) {
  // The input is a std::string built with an explicit length where it holds a NUL, which would
  // otherwise end the text after "n".
  const struct {
    std::string text;
    const char* escaped;
  } cases[] = {
      {"plain name-1_2 3", "plain name-1_2 3"},        {"", ""},
      {std::string("n\0tail", 6), "n\\x00tail"},       {"a\"b\\c", "a\\\"b\\\\c"},
      {"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"}, {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      {"k\xc3\xa9y \xff", "k\xc3\xa9y \xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(EscapedText(c.text), c.escaped);
    EXPECT_EQ(QuotedText(c.text), std::string("\"") + c.escaped + "\"");
  }
}

// A log message that quotes LoggedText reads exactly as one quoting the whole escaped text.
TEST(EscapedTextTest, LoggedTextShowsAllThatALogMessageShows) {
  // The last text puts a quote after 509 plain bytes, so its backslash is character 510 and the
  // cut falls inside the escape.
  const std::string texts[] = {"a\"b\n", std::string(kMaxLogMessageLength, 'x'),
                               std::string(10 * kMaxLogMessageLength, 'x'),
                               std::string(kMaxLogMessageLength - 1, 'x') + "\"\"" + "tail"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    LogRecorder log;
    LogError("%s", LoggedText(text).c_str());
    LogError("%s", EscapedText(text).c_str());
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    // Each byte escapes to at most four characters.
    EXPECT_LE(LoggedText(text).size(), 4 * kMaxLogMessageLength);
  }
}

}  // namespace
}  // namespace firebase
