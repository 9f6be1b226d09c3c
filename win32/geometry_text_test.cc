/*
 * Checks ParseGeometry against a table of accepted and rejected texts, comparing the four fields
 * only for accepted ones.
 */
#include "win32/geometry_text.h"

#include <gtest/gtest.h>

#include <string>

namespace win32 {
namespace {

TEST(GeometryTextTest, ReadsSizeAndOptionalOrigin) {
  const struct {
    // A std::string rather than a char pointer, so that the last row can hold a NUL: its length 13
    // counts 8 characters, the NUL and 4 more.
    std::string text;
    bool valid;
    Geometry expected;
  } cases[] = {
      {"1366x728", true, {1366, 728, 0, 0}},
      {"1920x1040+0+40", true, {1920, 1040, 0, 40}},
      {"65535x1+65535+0", true, {65535, 1, 65535, 0}},
      {"", false, {}},
      {"1366", false, {}},
      {"1366x", false, {}},
      {"0x728", false, {}},
      {"1366x0", false, {}},
      {"65536x728", false, {}},
      {"99999999999x1", false, {}},
      {"-1366x728", false, {}},
      {"1366x728+10", false, {}},
      {"1366x728+10+", false, {}},
      {"1366x728-10-10", false, {}},
      {" 1366x728", false, {}},
      {"1366x728 ", false, {}},
      {std::string("1366x728\0+5+5", 13), false, {}},
  };
  for (const auto& c : cases) {
    const std::optional<Geometry> parsed = ParseGeometry(c.text);
    // Ends the test on a mismatch, so an accepted row that fails to parse is not skipped silently
    // below.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->width, c.expected.width) << c.text;
    EXPECT_EQ(parsed->height, c.expected.height) << c.text;
    EXPECT_EQ(parsed->left, c.expected.left) << c.text;
    EXPECT_EQ(parsed->top, c.expected.top) << c.text;
  }
}

}  // namespace
}  // namespace win32
