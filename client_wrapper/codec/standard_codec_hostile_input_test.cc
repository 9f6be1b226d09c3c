// Truncated and hostile messages: exact results while reads past the end stay within the
// reader's allowance, bounded work beyond it, bounded nesting always.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "client_wrapper/codec/byte_buffer_streams.h"
#include "client_wrapper/codec/standard_codec_serializer.h"
#include "client_wrapper/codec/standard_message_codec.h"
#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

size_t CountLines(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++count;
  }
  return count;
}

struct TruncatedCase {
  const char* hex;
  EncodableValue value;
  size_t invalid_reads;
};

TEST(StandardCodecHostileInputTest, TruncatedMessagesReadAsZerosWithOneLinePerFailedRead) {
  const TruncatedCase cases[] = {
      {"03 01 00", EncodableValue(int32_t{0}), 1},
      {"04", EncodableValue(int64_t{0}), 1},
      {"06 00 00", EncodableValue(0.0), 1},
      // A string keeps its announced length, zero-filled.
      {"07 05 61 62", EncodableValue(std::string(5, '\0')), 1},
      // A truncated size reads as 0; the empty read after it still fits.
      {"07 FE 01", EncodableValue(""), 1},
      {"09 02 00 00 01 00 00 00", EncodableValue(std::vector<int32_t>{0, 0}), 1},
      {"0C 03 01", EncodableValue(EncodableList{true, EncodableValue(), EncodableValue()}), 2},
      // Missing tags read as null; the pair (null, null) is kept once.
      {"0D 03 07 01 61",
       EncodableValue(EncodableMap{{EncodableValue("a"), EncodableValue()},
                                   {EncodableValue(), EncodableValue()}}),
       5},
      // The failed string read leaves the position after its size: the next element is true.
      {"0C 02 07 09 01", EncodableValue(EncodableList{std::string(9, '\0'), true}), 1},
  };
  for (const TruncatedCase& c : cases) {
    SCOPED_TRACE(c.hex);
    Decoded decoded = DecodeCapturing(Bytes(c.hex));
    EXPECT_EQ(decoded.value, c.value);
    EXPECT_EQ(decoded.errors, Repeat(kInvalidRead, c.invalid_reads));
  }
}

TEST(StandardCodecHostileInputTest, HugeAnnouncedSizesStopAtOnce) {
  const std::pair<const char*, EncodableValue> cases[] = {
      {"07 FF FF FF FF FF", EncodableValue("")},
      {"08 FF FF FF FF FF", EncodableValue(std::vector<uint8_t>{})},
      {"0B FF FF FF FF FF", EncodableValue(std::vector<double>{})},
      {"0E FF 00 00 01 00", EncodableValue(std::vector<float>{})},
      // The first truncated string uses up the allowance; the list keeps what it has.
      {"0C 03 07 FE FF FF 07 FE FF FF 07 FE FF FF", EncodableValue(EncodableList{""})},
  };
  for (const auto& [hex, value] : cases) {
    SCOPED_TRACE(hex);
    Decoded decoded = DecodeCapturing(Bytes(hex));
    EXPECT_EQ(decoded.value, value);
    EXPECT_EQ(decoded.errors, Repeat(kInvalidRead, 1));
  }
}

TEST(StandardCodecHostileInputTest, MissingElementsArePlayedOutOnlyWithinTheAllowance) {
  const std::vector<uint8_t> bytes = Bytes("0C FF FF FF FF FF");
  const size_t allowance = bytes.size() + ByteBufferStreamReader::kMissingInputAllowance;
  Decoded decoded = DecodeCapturing(bytes);
  EXPECT_EQ(std::get<EncodableList>(decoded.value).size(), allowance);
  EXPECT_EQ(decoded.errors, Repeat(kInvalidRead, allowance + 1));
}

// Every missing map entry is a missing key and a missing value: the pair (null, null), kept once,
// after the entries the input holds; an entry whose value tag is cut off at the allowance is
// dropped.
TEST(StandardCodecHostileInputTest, MissingMapEntriesArePlayedOutOnlyWithinTheAllowance) {
  const size_t allowance = ByteBufferStreamReader::kMissingInputAllowance;
  struct Case {
    std::vector<uint8_t> bytes;
    EncodableMap map;
    size_t invalid_reads;
  };
  const EncodableValue null;
  const Case cases[] = {
      // 2^32 - 1 entries after one that is there: allowance + 6 tags, then the stop.
      {Bytes("0D FF FF FF FF FF 01 02"),
       {{EncodableValue(true), EncodableValue(false)}, {null, null}},
       allowance + 8 + 1},
      // One entry announced, none there: its two tags fit in the allowance.
      {Bytes("0D 01"), {{null, null}}, 2},
      // A missing string of 1028 bytes and the missing value tag after it leave one unit of the
      // allowance (6 + 1024): the second entry's key tag uses it, its value tag stops the reader.
      {Bytes("0D 02 07 FE 04 04"), {{EncodableValue(std::string(1028, '\0')), null}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    Decoded decoded = DecodeCapturing(c.bytes);
    EXPECT_EQ(decoded.value, EncodableValue(c.map));
    EXPECT_EQ(decoded.errors, Repeat(kInvalidRead, c.invalid_reads));
  }
}

TEST(StandardCodecHostileInputTest, NestedHugeCountsShareOneAllowance) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 100; ++i) {
    for (uint8_t byte : {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) bytes.push_back(byte);
  }
  Decoded decoded = DecodeCapturing(bytes);
  EXPECT_EQ(CountLines(decoded.errors, kInvalidRead),
            bytes.size() + ByteBufferStreamReader::kMissingInputAllowance + 1);
}

TEST(StandardCodecHostileInputTest, NestingBeyondTheLimitStopsTheDecode) {
  const std::string kTooDeep =
      "Nesting deeper than 128 in StandardCodecSerializer::ReadValueOfType\n";
  // One list per level, each holding the next; the innermost holds true.
  auto nested = [](int levels) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < levels; ++i) {
      bytes.push_back(0x0C);
      bytes.push_back(0x01);
    }
    bytes.push_back(0x01);
    return bytes;
  };
  auto depth_of = [](const EncodableValue& value) {
    int depth = 0;
    const EncodableValue* at = &value;
    while (const auto* list = std::get_if<EncodableList>(at)) {
      ++depth;
      at = &list->front();
    }
    return std::make_pair(depth, *at);
  };

  Decoded decoded = DecodeCapturing(nested(StandardCodecSerializer::kMaxNestingDepth));
  EXPECT_EQ(decoded.errors, "");
  EXPECT_EQ(depth_of(decoded.value),
            std::make_pair(StandardCodecSerializer::kMaxNestingDepth, EncodableValue(true)));

  for (int levels : {StandardCodecSerializer::kMaxNestingDepth + 1, 500000}) {
    SCOPED_TRACE(levels);
    decoded = DecodeCapturing(nested(levels));
    EXPECT_EQ(decoded.errors, kTooDeep);
    EXPECT_EQ(depth_of(decoded.value),
              std::make_pair(StandardCodecSerializer::kMaxNestingDepth, EncodableValue()));
  }
}

// Map keys that are deeply nested and equal, or differ only at their innermost element: decoding
// compares them once per level. A comparison that asked a < b and then b < a at every level would
// take 2^60 steps here and never finish (the test's own time-out catches that).
TEST(StandardCodecHostileInputTest, DeeplyNestedEqualMapKeysCompareInLinearTime) {
  constexpr int kLevels = 60;
  // The key: kLevels lists, each holding the next; the innermost holds `innermost`.
  auto nested_key = [](uint8_t innermost) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kLevels; ++i) {
      bytes.push_back(0x0C);
      bytes.push_back(0x01);
    }
    bytes.push_back(innermost);
    return bytes;
  };
  auto map_of = [](const std::vector<std::vector<uint8_t>>& keys) {
    std::vector<uint8_t> bytes = {0x0D, static_cast<uint8_t>(keys.size())};
    for (size_t i = 0; i < keys.size(); ++i) {
      bytes.insert(bytes.end(), keys[i].begin(), keys[i].end());
      bytes.push_back(0x03);  // the value: the entry's position as a 32-bit integer
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(i >> shift));
    }
    return bytes;
  };
  auto entry_values = [](const EncodableValue& value) {
    std::vector<EncodableValue> values;
    for (const auto& [key, entry] : std::get<EncodableMap>(value)) values.push_back(entry);
    return values;
  };

  // A repeated key keeps its first value.
  Decoded decoded = DecodeCapturing(map_of({nested_key(0x00), nested_key(0x00)}));
  EXPECT_EQ(decoded.errors, "");
  EXPECT_EQ(entry_values(decoded.value), (std::vector<EncodableValue>{int32_t{0}}));

  // Keys that differ only innermost (null before true) stay apart and in order
  // (an out-of-order entry is still inserted where it belongs).
  decoded = DecodeCapturing(map_of({nested_key(0x01), nested_key(0x00), nested_key(0x01)}));
  EXPECT_EQ(decoded.errors, "");
  EXPECT_EQ(entry_values(decoded.value), (std::vector<EncodableValue>{int32_t{1}, int32_t{0}}));
}

// An extension whose record under tag 200 holds one nested value read with ReadValue.
class WrapperSerializer : public StandardCodecSerializer {
 public:
  EncodableValue ReadValueOfType(uint8_t type, ByteStreamReader* stream) const override {
    if (type != 200) return StandardCodecSerializer::ReadValueOfType(type, stream);
    return EncodableValue(EncodableList{ReadValue(stream)});
  }
};

TEST(StandardCodecHostileInputTest, NestingThroughExtensionsIsBoundedToo) {
  static const WrapperSerializer serializer;
  const std::vector<uint8_t> bytes(100000, 200);
  Decoded decoded = DecodeCapturing(bytes, StandardMessageCodec::GetInstance(&serializer));
  EXPECT_EQ(decoded.errors,
            "Nesting deeper than 128 in StandardCodecSerializer::ReadValueOfType\n");
}

// Random mutations of valid messages: every decode ends, with at most one line per byte of
// input plus the allowance (and one for a nesting cut).
TEST(StandardCodecHostileInputTest, MutatedMessagesStayWithinTheBound) {
  const std::vector<uint8_t> seed = *StandardMessageCodec::GetInstance().EncodeMessage(
      EncodableValue(EncodableList{"name", EncodableMap{{EncodableValue("k"), int64_t{5}}},
                                   std::vector<double>{1.5, 2.5}, EncodableList{true, 1}}));
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bytes = seed;
    bytes.resize(random() % (bytes.size() + 1));
    for (int flips = random() % 4; flips > 0 && !bytes.empty(); --flips) {
      bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    }
    Decoded decoded = DecodeCapturing(bytes);
    const size_t lines = std::count(decoded.errors.begin(), decoded.errors.end(), '\n');
    ASSERT_LE(lines, 2 * bytes.size() + ByteBufferStreamReader::kMissingInputAllowance + 2)
        << Hex(bytes);
  }
}

}  // namespace
}  // namespace flutter::testing
