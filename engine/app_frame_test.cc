// Copying the module's frames: what the ABI accepts and what it refuses.

#include "engine/app_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A frame record over `lines`; valid while `lines` and `pointers` live.
TavrolinAppFrame FrameOf(uint32_t background_rgb, const std::vector<std::string>& lines,
                         std::vector<const char*>* pointers) {
  pointers->clear();
  // Each pointer refers to the buffer of a string in `lines`, so changing or destroying those
  // strings would leave it dangling.
  for (const std::string& line : lines) pointers->push_back(line.c_str());
  return TavrolinAppFrame{background_rgb, pointers->data(), pointers->size()};
}

// The largest cases sit exactly on the bounds, which are inclusive. In the non-ASCII case the
// bytes c3 a9 become the single character U+00E9 and e4 b8 ad become U+4E2D, so sizes in bytes and
// in wide characters differ.
TEST(AppFrameTest, CopiesFramesWithinTheBoundsAsWideText) {
  const struct {
    const char* name;
    uint32_t background_rgb;
    std::vector<std::string> lines;
    std::vector<std::wstring> expected;
  } cases[] = {
      {"plain and non-ASCII",
       0x102030,
       {"a b", "h\xc3\xa9\xe4\xb8\xad", ""},
       {L"a b", L"h\u00e9\u4e2d", L""}},
      {"no lines", 0xFFFFFF, {}, {}},
      {"the most lines", 0, std::vector<std::string>(TAVROLIN_APP_FRAME_MAX_LINES, "x"),
       std::vector<std::wstring>(TAVROLIN_APP_FRAME_MAX_LINES, L"x")},
      {"the longest line",
       0,
       {std::string(TAVROLIN_APP_FRAME_MAX_LINE_BYTES, 'x')},
       {std::wstring(TAVROLIN_APP_FRAME_MAX_LINE_BYTES, L'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared beside the frame in the loop body, so the pointers live until Copy has read them.
    std::vector<const char*> pointers;
    const TavrolinAppFrame frame = FrameOf(c.background_rgb, c.lines, &pointers);
    const std::optional<AppFrame> copy = AppFrame::Copy(&frame);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->background_rgb, c.background_rgb);
    EXPECT_EQ(copy->lines, c.expected);
  }
}

// The size and colour cases go one step beyond a bound: one line more, one byte more, and
// 0x1000000, which is 0xFFFFFF + 1. The others break UTF-8: ed a0 80 would encode the surrogate
// U+D800, and e4 b8 lacks the last byte of a three-byte sequence.
TEST(AppFrameTest, RefusesFramesBeyondTheBoundsOrNotText) {
  const struct {
    const char* name;
    uint32_t background_rgb;
    std::vector<std::string> lines;
  } cases[] = {
      {"too many lines", 0, std::vector<std::string>(TAVROLIN_APP_FRAME_MAX_LINES + 1, "x")},
      {"a line too long", 0, {"ok", std::string(TAVROLIN_APP_FRAME_MAX_LINE_BYTES + 1, 'x')}},
      {"a background beyond RGB", 0x1000000, {}},
      {"a byte that is not UTF-8", 0, {"\xff"}},
      {"an encoded surrogate", 0, {"\xed\xa0\x80"}},
      {"a cut sequence", 0, {"\xe4\xb8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const char*> pointers;
    const TavrolinAppFrame frame = FrameOf(c.background_rgb, c.lines, &pointers);
    EXPECT_FALSE(AppFrame::Copy(&frame).has_value());
  }
}

TEST(AppFrameTest, RefusesMissingPointers) {
  EXPECT_FALSE(AppFrame::Copy(nullptr).has_value());
  // A count of 1 promises a line, but there is no array to read it from.
  const TavrolinAppFrame no_lines{0, nullptr, 1};
  EXPECT_FALSE(AppFrame::Copy(&no_lines).has_value());
  // The valid first line does not save the frame; the null after it refuses the whole.
  const char* const null_line[] = {"a", nullptr};
  const TavrolinAppFrame with_null_line{0, null_line, 2};
  EXPECT_FALSE(AppFrame::Copy(&with_null_line).has_value());
  // With a count of 0 the array is never read, so a null one is accepted.
  const TavrolinAppFrame empty{0, nullptr, 0};
  EXPECT_TRUE(AppFrame::Copy(&empty).has_value());
}

// A module built against this header checks a call's presence against the table it was given.
TEST(AppModuleAbiTest, TableSizeTellsWhetherACallIsThere) {
  TavrolinAppEngineApi api{};
  // Describes a table that ends just before submit_frame: calls placed earlier, such as log, count
  // as there, and submit_frame does not.
  api.struct_size = offsetof(TavrolinAppEngineApi, submit_frame);
  EXPECT_TRUE(TAVROLIN_APP_API_HAS(&api, log));
  EXPECT_FALSE(TAVROLIN_APP_API_HAS(&api, submit_frame));
  api.struct_size = sizeof(api);
  EXPECT_TRUE(TAVROLIN_APP_API_HAS(&api, submit_frame));
}

}  // namespace
}  // namespace engine
