/*
 * Exercises ZLib against the real zlib library: round trips, output that does not fit, damaged or
 * truncated gzip members, dictionaries, settings and the log lines that go with failures. The
 * Compress and Uncompress helpers wrap a call and return its code with the bytes, and GzipOf makes
 * valid members that the tests then alter. Many tests keep one ZLib object through several calls,
 * failures included, and so also check that it is ready for the next stream. Tests that look at
 * log lines use the ZLibLogTest fixture.
 */
#include "firebase_app/encoding/zlib_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using ::testing::Pair;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The standard fixes the output of mt19937 for a given seed, so a size and seed give the same
// bytes on every run. Values stay within 0 to 15.
Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() % 16);  // compressible
  return bytes;
}

struct Result {
  int code;
  Bytes bytes;
};

// The capacity a heartbeat payload gets for compressing n bytes.
uint32_t PayloadCapacity(size_t n) { return static_cast<uint32_t>(n + n / 1000 + 40); }

// The bytes are dropped when the code is negative, because Compress leaves the length at the full
// capacity on failure.
Result Compress(ZLib& zlib, const Bytes& source, uint32_t capacity) {
  Bytes out(capacity + 1);  // one spare byte, so a null pointer is never passed
  uint32_t out_len = capacity;
  const int code =
      zlib.Compress(out.data(), &out_len, source.data(), static_cast<uint32_t>(source.size()));
  out.resize(code >= 0 ? out_len : 0);
  return {code, out};
}

// Here the bytes are kept even on failure, cut to the length that Uncompress reports as produced.
Result Uncompress(ZLib& zlib, const Bytes& source, uint32_t capacity) {
  Bytes out(capacity + 1);
  uint32_t out_len = capacity;
  const int code =
      zlib.Uncompress(out.data(), &out_len, source.data(), static_cast<uint32_t>(source.size()));
  out.resize(out_len);
  return {code, out};
}

Bytes GzipOf(const Bytes& source) {
  ZLib zlib;
  zlib.SetGzipFraming();
  Result result = Compress(zlib, source, PayloadCapacity(source.size()));
  EXPECT_EQ(result.code, Z_OK);
  return result.bytes;
}

// Records log messages down to debug level.
class ZLibLogTest : public testing::Test {
 protected:
  LogRecorder log_{kLogLevelDebug};
};

// The expected bytes are the ten of the header, two of deflate data and eight zeros, since both
// the CRC-32 and the length of no data are 0.
TEST(ZLibTest, GzipOfNothingIsHeaderEmptyBlockAndZeroFooter) {
  EXPECT_EQ(GzipOf({}), (Bytes{0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0x02, 0xFF,
                               0x03, 0x00, 0,    0, 0, 0, 0, 0, 0,    0}));
}

TEST(ZLibTest, GzipFooterHoldsCrcAndLength) {
  const Bytes gzip = GzipOf(ToBytes("hello"));
  // Header and footer alone take 10 + 8 bytes. The check is an ASSERT because stepping back 8
  // bytes from the end of a shorter vector would be undefined.
  ASSERT_GE(gzip.size(), 18u);
  // CRC-32 of "hello" is 0x3610A686.
  EXPECT_EQ(Bytes(gzip.end() - 8, gzip.end()), (Bytes{0x86, 0xA6, 0x10, 0x36, 5, 0, 0, 0}));
}

// Output capacity is exactly the source size, so nothing to spare may be needed. For the empty
// source that means a capacity of 0, which must still reach the stream end and return Z_OK.
TEST(ZLibTest, RoundTripsInEveryFraming) {
  const Bytes sources[] = {{}, ToBytes("a"), RandomBytes(1000, 1), RandomBytes(100000, 2)};
  for (bool gzip : {false, true}) {
    for (const Bytes& source : sources) {
      ZLib zlib;
      if (gzip) zlib.SetGzipFraming();
      const Result compressed = Compress(zlib, source, PayloadCapacity(source.size()));
      ASSERT_EQ(compressed.code, Z_OK);
      // The same object serves the next stream in both directions.
      const Result restored =
          Uncompress(zlib, compressed.bytes, static_cast<uint32_t>(source.size()));
      ASSERT_EQ(restored.code, Z_OK) << gzip << " " << source.size();
      EXPECT_EQ(restored.bytes, source);
    }
  }
}

TEST(ZLibTest, CompressReportsAnOutputThatDoesNotFit) {
  const Bytes source = RandomBytes(1000, 3);
  ZLib zlib;
  zlib.SetGzipFraming();
  const Bytes full = Compress(zlib, source, 2000).bytes;
  const uint32_t exact = static_cast<uint32_t>(full.size());
  EXPECT_EQ(Compress(zlib, source, exact).code, Z_OK);
  // Capacities 0 and 10 fail before deflate runs, and 11 leaves it a single byte. With exact - 8
  // there is room for the deflate data but none for the footer, and exact - 1 is one footer byte
  // short.
  for (uint32_t capacity : {0u, 10u, 11u, exact - 8, exact - 1}) {
    EXPECT_EQ(Compress(zlib, source, capacity).code, Z_BUF_ERROR) << capacity;
  }
  EXPECT_EQ(Compress(zlib, source, exact).bytes, full);  // the object recovers
}

TEST(ZLibTest, UncompressRejectsDamagedGzipMembers) {
  const Bytes source = ToBytes("The quick brown fox jumps over the lazy dog");
  const Bytes gzip = GzipOf(source);
  // Applies one change to a fresh copy, so that each case carries a single kind of damage.
  auto with = [&](auto change) {
    Bytes copy = gzip;
    change(copy);
    return copy;
  };
  struct Case {
    const char* name;
    Bytes input;
    int code;
  };
  // Offsets follow the layout of a member: byte 10 is the first after the header, size - 8 starts
  // the CRC and size - 4 the length. Setting byte 10 to 0xFF selects deflate's reserved block
  // type, which inflate rejects. "header only" gives inflate no input at all, and its Z_BUF_ERROR
  // becomes Z_DATA_ERROR because the output is not full.
  const Case cases[] = {
      {"intact", gzip, Z_OK},
      {"nine stray bytes", with([](Bytes& b) { b.insert(b.end(), 9, 0); }), Z_DATA_ERROR},
      {"footer crc", with([](Bytes& b) { b[b.size() - 8] ^= 1; }), Z_DATA_ERROR},
      {"footer length", with([](Bytes& b) { b[b.size() - 4] ^= 1; }), Z_DATA_ERROR},
      {"no footer", with([](Bytes& b) { b.resize(b.size() - 8); }), Z_DATA_ERROR},
      {"magic", with([](Bytes& b) { b[1] = 0x8C; }), Z_DATA_ERROR},
      {"method", with([](Bytes& b) { b[2] = 0x07; }), Z_DATA_ERROR},
      {"deflate data", with([](Bytes& b) { b[10] = 0xFF; }), Z_DATA_ERROR},
      {"header only", Bytes(gzip.begin(), gzip.begin() + 10), Z_DATA_ERROR},
      {"partial header", Bytes(gzip.begin(), gzip.begin() + 3), Z_DATA_ERROR},
      {"empty", {}, Z_DATA_ERROR},
  };
  ZLib zlib;
  zlib.SetGzipFraming();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Uncompress(zlib, c.input, 1000);
    EXPECT_EQ(result.code, c.code);
    if (c.code == Z_OK) {
      EXPECT_EQ(result.bytes, source);
    }
  }
}

TEST(ZLibTest, NoTruncationOfAGzipMemberSucceeds) {
  const Bytes gzip = GzipOf(RandomBytes(3000, 4));
  ZLib zlib;
  zlib.SetGzipFraming();
  // Cuts within the last 8 bytes leave a complete deflate stream with a short footer; earlier cuts
  // end inside the header or the deflate data. A capacity of 4000 for 3000 bytes rules out a full
  // output as the cause.
  for (size_t length = 0; length < gzip.size(); ++length) {
    const Bytes prefix(gzip.begin(), gzip.begin() + length);
    EXPECT_NE(Uncompress(zlib, prefix, 4000).code, Z_OK) << length;
  }
}

TEST(ZLibTest, UncompressIntoTooSmallABufferIsABufferError) {
  const Bytes source = RandomBytes(5000, 5);
  const Bytes gzip = GzipOf(source);
  ZLib zlib;
  zlib.SetGzipFraming();
  // One byte short must be told apart from bad input: the output is full when inflate stops, so
  // the code is Z_BUF_ERROR and not Z_DATA_ERROR.
  EXPECT_EQ(Uncompress(zlib, gzip, 4999).code, Z_BUF_ERROR);
  EXPECT_EQ(Uncompress(zlib, gzip, 0).code, Z_BUF_ERROR);
  EXPECT_EQ(Uncompress(zlib, gzip, 5000).bytes, source);
}

TEST_F(ZLibLogTest, StrayBytesAfterTheMemberAreLoggedAtDebugLevel) {
  Bytes gzip = GzipOf(ToBytes("x"));
  const Bytes stray = ToBytes("ABCDEFGHIJ");
  gzip.insert(gzip.end(), stray.begin(), stray.end());
  ZLib zlib;
  zlib.SetGzipFraming();
  EXPECT_EQ(Uncompress(zlib, gzip, 10).code, Z_DATA_ERROR);
  // The 8 footer bytes and the 10 stray ones remain after the deflate data.
  const std::vector<LogRecorder::Line> lines = log_.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, kLogLevelDebug);
  // Only the start of the message is compared, because the logged bytes begin with the raw footer.
  EXPECT_THAT(lines[0].second,
              ::testing::StartsWith(
                  "UncompressChunkOrAll: Received some extra data, bytes total: 18 bytes: "));
}

TEST_F(ZLibLogTest, InflateErrorsAreLoggedAtDebugLevel) {
  ZLib zlib;
  // The first two bytes, 'n' and 'o', read as 110 * 256 + 111 = 28271, which is not a multiple of
  // 31 as a zlib header must be. inflate fails before writing anything, so the message shows all
  // 100 bytes still available.
  EXPECT_EQ(Uncompress(zlib, ToBytes("not a zlib stream"), 100).code, Z_DATA_ERROR);
  EXPECT_THAT(log_.lines(),
              ElementsAre(Pair(kLogLevelDebug, "UncompressChunkOrAll: Error: -3 avail_out: 100")));
}

TEST(ZLibTest, UncompressToNewBufferAllocatesWhatTheFooterAnnounces) {
  const Bytes source = RandomBytes(2000, 6);
  const Bytes gzip = GzipOf(source);
  ZLib zlib;
  zlib.SetGzipFraming();
  std::unique_ptr<uint8_t[]> out;
  // The limit equals the announced size, which is still allowed; only a larger announcement is
  // refused.
  uint32_t size = 2000;
  ASSERT_EQ(zlib.UncompressToNewBuffer(&out, &size, gzip.data(), gzip.size()), Z_OK);
  ASSERT_EQ(size, 2000u);
  EXPECT_EQ(Bytes(out.get(), out.get() + size), source);
}

TEST_F(ZLibLogTest, UncompressToNewBufferKeepsTheCallersMaximum) {
  const Bytes gzip = GzipOf(RandomBytes(2000, 7));
  ZLib zlib;
  zlib.SetGzipFraming();
  // Starts with a buffer in place to show that a failed call leaves the pointer null instead of
  // keeping the old contents.
  std::unique_ptr<uint8_t[]> out(new uint8_t[1]);
  uint32_t size = 1999;
  EXPECT_EQ(zlib.UncompressToNewBuffer(&out, &size, gzip.data(), gzip.size()), Z_MEM_ERROR);
  EXPECT_EQ(out, nullptr);
  Bytes not_gzip = gzip;
  not_gzip[0] = 0;
  // size is still 1999 after the first failure and the footer still announces 2000, so this call
  // takes the same oversize branch and differs only in the header check.
  EXPECT_EQ(zlib.UncompressToNewBuffer(&out, &size, not_gzip.data(), not_gzip.size()),
            Z_DATA_ERROR);
  EXPECT_THAT(
      log_.lines(),
      ElementsAre(Pair(kLogLevelDebug, "Uncompressed size 2000 exceeds maximum expected size 1999"),
                  Pair(kLogLevelDebug, "Attempted to un-gzip data that is not gzipped.")));
}

TEST(ZLibTest, UncompressToNewBufferRejectsAFooterThatLies) {
  const Bytes gzip = GzipOf(RandomBytes(2000, 8));
  ZLib zlib;
  zlib.SetGzipFraming();
  // The buffer is sized by the footer: too small fills up, too large leaves a length mismatch.
  for (uint32_t announced : {1999u, 2001u, 0u}) {
    Bytes lying = gzip;
    // Two bytes suffice, as the upper two of the length 2000 are already zero: 1999 is written as
    // CF 07 and 2001 as D1 07. For 0 the buffer has one byte but Uncompress is told its capacity
    // is 0.
    lying[lying.size() - 4] = static_cast<uint8_t>(announced);
    lying[lying.size() - 3] = static_cast<uint8_t>(announced >> 8);
    std::unique_ptr<uint8_t[]> out;
    uint32_t size = 1 << 20;
    EXPECT_NE(zlib.UncompressToNewBuffer(&out, &size, lying.data(), lying.size()), Z_OK);
    EXPECT_EQ(out, nullptr);
  }
}

// Framing is checked first, so the call returns before it looks at the input, although that is a
// valid member.
TEST(ZLibTest, UncompressToNewBufferNeedsGzipFraming) {
  const Bytes gzip = GzipOf(ToBytes("abc"));
  ZLib zlib;
  std::unique_ptr<uint8_t[]> out;
  uint32_t size = 100;
  EXPECT_EQ(zlib.UncompressToNewBuffer(&out, &size, gzip.data(), gzip.size()), Z_VERSION_ERROR);
  EXPECT_EQ(out, nullptr);
}

TEST(ZLibTest, DictionaryRoundTripsInZlibFraming) {
  const Bytes dictionary = ToBytes("heartbeat user agent date");
  const Bytes source = ToBytes("heartbeat heartbeat user agent date date");
  ZLib zlib;
  zlib.SetDictionary(dictionary.data(), static_cast<uint32_t>(dictionary.size()));
  const Result compressed = Compress(zlib, source, 200);
  ASSERT_EQ(compressed.code, Z_OK);
  EXPECT_EQ(Uncompress(zlib, compressed.bytes, 200).bytes, source);
  ZLib without_dictionary;
  // The stream itself records that it needs a dictionary, so a reader without one gets zlib's
  // positive code Z_NEED_DICT, not a data error.
  EXPECT_EQ(Uncompress(without_dictionary, compressed.bytes, 200).code, Z_NEED_DICT);
}

TEST_F(ZLibLogTest, DictionaryWithGzipFramingIsAnAssertion) {
  const Bytes dictionary = ToBytes("dictionary");
  ZLib zlib;
  zlib.SetGzipFraming();
  zlib.SetDictionary(dictionary.data(), static_cast<uint32_t>(dictionary.size()));
  // The setters accept the combination silently; the conflict is reported when Compress prepares
  // its stream.
  EXPECT_EQ(Compress(zlib, ToBytes("abc"), 100).code, Z_STREAM_ERROR);
  EXPECT_THAT(
      log_.lines(),
      ElementsAre(Pair(kLogLevelAssert,
                       "Incompatible params: require zlib headers with preset dictionary")));
}

TEST(ZLibTest, SettingsShapeTheStream) {
  Bytes source;
  // The words repeat every 97 steps, or 1154 bytes: 97 times 10 fixed characters plus 184 digits.
  // That distance fits the default 32 KiB window but not the 512-byte one chosen later.
  for (int i = 0; source.size() < 20000; ++i) {
    const Bytes word = ToBytes(std::to_string(i % 97) + " bottles, ");
    source.insert(source.end(), word.begin(), word.end());
  }
  ZLib zlib;
  zlib.SetCompressionLevel(0);
  const size_t stored = Compress(zlib, source, 40000).bytes.size();
  zlib.SetCompressionLevel(9);  // applied to the reused stream
  const Result best = Compress(zlib, source, 40000);
  // Level 0 stores the data without compressing it, so headers and checksum make the result larger
  // than the source.
  EXPECT_GT(stored, source.size());
  EXPECT_LT(best.bytes.size(), source.size() / 10);
  // Window bits and memory level cannot be changed on a live stream, so the next Compress has to
  // replace the one used so far.
  zlib.SetWindowBits(9);
  zlib.SetMemoryLevel(1);
  zlib.SetReportStreamEnd(true);
  const Result small_window = Compress(zlib, source, 40000);
  EXPECT_EQ(small_window.code, Z_STREAM_END);
  EXPECT_EQ(small_window.bytes[0] >> 4, 1);  // CINFO: window of 2^(8+1) bytes
  EXPECT_EQ(Uncompress(zlib, small_window.bytes, static_cast<uint32_t>(source.size())).code,
            Z_STREAM_END);
}

TEST(ZLibTest, NullBuffersAreRejected) {
  ZLib zlib;
  uint8_t byte = 0;
  uint32_t len = 1;
  // Each call has one bad argument and is otherwise valid, so the code can only come from that
  // argument.
  EXPECT_EQ(zlib.Compress(nullptr, &len, &byte, 1), Z_STREAM_ERROR);
  EXPECT_EQ(zlib.Compress(&byte, nullptr, &byte, 1), Z_STREAM_ERROR);
  EXPECT_EQ(zlib.Uncompress(&byte, &len, nullptr, 1), Z_STREAM_ERROR);
}

}  // namespace
}  // namespace firebase
