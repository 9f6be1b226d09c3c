#include "firebase_app/base/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace firebase {
namespace {

TEST(EscapedTextTest, EscapesQuotesBackslashesAndControlBytesOnly) {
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

}  // namespace
}  // namespace firebase
