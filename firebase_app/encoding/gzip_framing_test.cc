#include "firebase_app/encoding/gzip_framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace firebase {
namespace {

using Bytes = std::vector<uint8_t>;

// A header with every optional part: extra field (3 bytes), name, comment and header CRC.
const Bytes kFullHeader = {0x1F, 0x8B, 0x08, 0x1E, 0,   0, 0, 0, 0, 3,  // fixed part, flags 1E
                           0x03, 0x00, 'x',  'y',  'z',                 // extra field
                           'n',  0,                                     // name
                           'c',  'c',  0,                               // comment
                           0xAB, 0xCD};                                 // header CRC

TEST(GzipFramingTest, HeaderLengthCoversEveryAnnouncedPart) {
  struct Case {
    Bytes header;
    size_t size;
  };
  const Case cases[] = {
      {{0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 2, 0xFF}, 10},
      {{0x1F, 0x8B, 0x08, 0x04, 0, 0, 0, 0, 0, 3, 0x00, 0x00}, 12},   // empty extra field
      {{0x1F, 0x8B, 0x08, 0x08, 0, 0, 0, 0, 0, 3, 'a', 'b', 0}, 13},  // name
      {{0x1F, 0x8B, 0x08, 0x10, 0, 0, 0, 0, 0, 3, 0}, 11},            // empty comment
      {{0x1F, 0x8B, 0x08, 0x02, 0, 0, 0, 0, 0, 3, 0x12, 0x34}, 12},   // header CRC
      {{0x1F, 0x8B, 0x08, 0xE1, 0, 0, 0, 0, 0, 3}, 10},  // text and reserved bits ignored
      {kFullHeader, kFullHeader.size()},
  };
  for (const Case& c : cases) {
    Bytes data = c.header;
    data.push_back(0x03);  // what follows the header is not part of it
    size_t size = 0;
    ASSERT_EQ(ParseGzipHeader(data.data(), data.size(), &size), GzipHeaderStatus::kComplete);
    EXPECT_EQ(size, c.size);
  }
}

TEST(GzipFramingTest, EveryProperPrefixOfAHeaderIsIncomplete) {
  for (size_t length = 0; length < kFullHeader.size(); ++length) {
    size_t size = 0;
    EXPECT_EQ(ParseGzipHeader(kFullHeader.data(), length, &size), GzipHeaderStatus::kIncomplete)
        << length;
  }
}

TEST(GzipFramingTest, WrongMagicOrMethodIsInvalid) {
  const Bytes cases[] = {{0x1E}, {0x1F, 0x8C}, {0x1F, 0x8B, 0x07, 0, 0, 0, 0, 0, 0, 0}};
  for (const Bytes& data : cases) {
    size_t size = 0;
    EXPECT_EQ(ParseGzipHeader(data.data(), data.size(), &size), GzipHeaderStatus::kInvalid);
  }
}

TEST(GzipFramingTest, FooterIsLittleEndianCrcThenLength) {
  uint8_t footer[kGzipFooterSize];
  WriteGzipFooter(0x11223344, 0xA0B0C0D0, footer);
  const Bytes expected = {0x44, 0x33, 0x22, 0x11, 0xD0, 0xC0, 0xB0, 0xA0};
  EXPECT_EQ(Bytes(footer, footer + kGzipFooterSize), expected);
  EXPECT_EQ(ReadLittleEndian32(footer), 0x11223344u);
  EXPECT_EQ(ReadLittleEndian32(footer + 4), 0xA0B0C0D0u);
}

}  // namespace
}  // namespace firebase
