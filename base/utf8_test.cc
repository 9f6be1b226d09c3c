// The coder's policies on each kind of malformed input, through UTF-16 (the wide form on
// Windows); the UTF-32 wide form is checked in utf8_posix_test.cc.
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace tavrolin {
namespace {

// Makes unprintable input readable in failure messages: "a\x80" gives " 61 80". The unsigned cast
// keeps the digit indexes from going negative.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += {' ', kDigits[value >> 4], kDigits[value & 0xF]};
  }
  return hex;
}

// An input and the text it must decode to; the round-trip test also encodes utf16 back into utf8.
struct Utf8AndUtf16 {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf8Test, WellFormedTextRoundTripsUnderEveryPolicy) {
  const Utf8AndUtf16 cases[] = {
      {"", u""},
      {"data\\app.so", u"data\\app.so"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // embedded NUL
      {"\xc3\xa9\xe4\xb8\xad\xef\xbf\xbd", u"\u00e9\u4e2d\ufffd"},
      {"\xed\x9f\xbf\xee\x80\x80", u"\ud7ff\ue000"},  // next to the surrogates
      {"\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", u"\U0001F600\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.utf8));
    // The policies differ only on malformed parts, so they must agree on these inputs.
    for (Utf8Policy policy :
         {Utf8Policy::kReject, Utf8Policy::kReplace, Utf8Policy::kReplaceEachByte,
          Utf8Policy::kEscapeEachByte, Utf8Policy::kKeepSurrogates}) {
      EXPECT_EQ(Utf8ToUtf16(c.utf8, policy), c.utf16);
    }
    EXPECT_EQ(Utf16ToUtf8(c.utf16, WidePolicy::kReject), c.utf8);
    // Goes through wchar_t, so the same cases cover whichever width the platform gives it.
    EXPECT_EQ(WideToUtf8(*Utf8ToWide(c.utf8, Utf8Policy::kReject), WidePolicy::kReject), c.utf8);
  }
}

TEST(Utf8Test, MalformedUtf8UnderEachPolicy) {
  // The number of U+FFFD in `replace` shows how the input is cut into parts. E2 82 is one
  // truncated part, so it gives one there but two in `each_byte`. E0 80 80 is three parts, because
  // 80 is below the A0 that must at least follow E0, and each 80 is then a stray byte.
  const struct {
    std::string utf8;
    std::u16string replace;    // kReplace
    std::u16string each_byte;  // kReplaceEachByte
    std::u16string escape;     // kEscapeEachByte
  } cases[] = {
      {"a\x80z", u"a\ufffdz", u"a\ufffdz", u"a\xdc80z"},                // stray continuation byte
      {"\xc0\xaf", u"\ufffd\ufffd", u"\ufffd\ufffd", u"\xdcc0\xdcaf"},  // overlong, bad lead
      {"\xe0\x80\x80", u"\ufffd\ufffd\ufffd", u"\ufffd\ufffd\ufffd", u"\xdce0\xdc80\xdc80"},
      {"\xe2\x82", u"\ufffd", u"\ufffd\ufffd", u"\xdce2\xdc82"},      // truncated at the end
      {"\xe2\x82z", u"\ufffdz", u"\ufffd\ufffdz", u"\xdce2\xdc82z"},  // interrupted
      {"\xe2\x82\xe2\x82\xac", u"\ufffd\u20ac", u"\ufffd\ufffd\u20ac", u"\xdce2\xdc82\u20ac"},
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", u"\ufffd\ufffd\ufffd\ufffd",
       u"\xdcf4\xdc90\xdc80\xdc80"},                                    // above U+10FFFF
      {"\xf5\xff", u"\ufffd\ufffd", u"\ufffd\ufffd", u"\xdcf5\xdcff"},  // never valid
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd", u"\ufffd\ufffd\ufffd",
       u"\xdced\xdca0\xdc80"},  // encoded surrogate
      {"\xed\xbf\xbf\xed", u"\ufffd\ufffd\ufffd\ufffd", u"\ufffd\ufffd\ufffd\ufffd",
       u"\xdced\xdcbf\xdcbf\xdced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.utf8));
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Policy::kReject), std::nullopt);
    // Rejection does not depend on the unit width, so the wchar_t form can be checked here too.
    EXPECT_EQ(Utf8ToWide(c.utf8, Utf8Policy::kReject), std::nullopt);
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Policy::kReplace), c.replace);
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Policy::kReplaceEachByte), c.each_byte);
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Policy::kEscapeEachByte), c.escape);
  }
}

// ED A0 80 carries the bits of 0xD800 and comes out as that one unit. The lone ED after ED BF BF
// is still a truncated part and gives U+FFFD, as do the interrupted and out-of-range sequences.
TEST(Utf8Test, KeepSurrogatesTakesEncodedSurrogatesOnly) {
  const Utf8AndUtf16 cases[] = {
      {"\xed\xa0\x80", u"\xd800"},
      {"\xed\xbf\xbf\xed", u"\xdfff\ufffd"},
      {"\xe2\x82z", u"\ufffdz"},
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf8Policy::kKeepSurrogates), c.utf16) << Hex(c.utf8);
  }
}

// A high surrogate pairs only with a low one directly after it. In D83D D83D DE00 the first unit
// is replaced alone, and the second is still free to pair with DE00 as U+1F600.
TEST(Utf8Test, UnpairedSurrogatesInUtf16) {
  const struct {
    std::u16string utf16;
    std::string replaced;
  } cases[] = {
      {u"a\xd800z", "a\xef\xbf\xbdz"},                          // high alone
      {u"a\xdc00z", "a\xef\xbf\xbdz"},                          // low alone
      {u"\xd83d", "\xef\xbf\xbd"},                              // high at the end
      {u"\xde00\xd83d", "\xef\xbf\xbd\xef\xbf\xbd"},            // a pair the wrong way round
      {u"\xd83d\xd83d\xde00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},  // a high before a pair
  };
  for (const auto& c : cases) {
    // Traces the expected bytes, because Hex takes bytes and the input is UTF-16. Several cases
    // share one expected value, so the trace alone may not tell them apart.
    SCOPED_TRACE(Hex(c.replaced));
    EXPECT_EQ(Utf16ToUtf8(c.utf16, WidePolicy::kReject), std::nullopt);
    EXPECT_EQ(Utf16ToUtf8(c.utf16, WidePolicy::kReplace), c.replaced);
  }
}

// Fed a byte at a time, as a caller does that skips bytes of its text.
TEST(Utf8Test, DecoderReportsEachPartAsItEnds) {
  using Step = Utf8Decoder::Step;
  // One decoder serves all the steps below, so each expectation depends on the state that the
  // calls before it left.
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.Feed(0xE2), Step::kIncomplete);
  EXPECT_EQ(decoder.Feed(0x82), Step::kIncomplete);
  // 'z' ends the open sequence but is not consumed.
  EXPECT_EQ(decoder.Feed('z'), Step::kMalformedBefore);
  EXPECT_EQ(decoder.malformed(), "\xe2\x82");
  // The same byte again, now read as the start of new text.
  EXPECT_EQ(decoder.Feed('z'), Step::kScalar);
  EXPECT_EQ(decoder.scalar(), U'z');
  // FF cannot begin a sequence, so it is reported at once and needs no second feed.
  EXPECT_EQ(decoder.Feed(0xFF), Step::kMalformed);
  EXPECT_EQ(decoder.malformed(), "\xff");
  EXPECT_EQ(decoder.Feed(0xF0), Step::kIncomplete);
  // The text ends after a lead byte that still needs three more, which makes F0 the last malformed
  // part.
  EXPECT_TRUE(decoder.Finish());
  EXPECT_EQ(decoder.malformed(), "\xf0");
  // The first call closed the sequence, so there is nothing left to report.
  EXPECT_FALSE(decoder.Finish());
}

}  // namespace
}  // namespace tavrolin
