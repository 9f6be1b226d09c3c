/*
 * Checks the memory reader and writer through their effects: values returned, bytes appended and
 * lines sent to standard error. The reader tests follow a failed read from its first line, through
 * the shrinking allowance, to the silent stopped state. Each stderr capture has to be closed by
 * GetCapturedStderr before the next one starts, since gtest holds one at a time. The writer tests
 * check padding and the room kept after a large write.
 */
#include "client_wrapper/codec/byte_buffer_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_wrapper/codec/testing/codec_test_support.h"

namespace flutter::testing {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

TEST(ByteBufferStreamReaderTest, ReadsAndAlignsFromTheStartOfTheBuffer) {
  const std::vector<uint8_t> bytes = Bytes("01 02 03 04 05 06 07 08 09 0A 0B 0C");
  ByteBufferStreamReader reader(bytes.data(), bytes.size());
  EXPECT_EQ(reader.ReadByte(), 0x01);
  // Moves from offset 1 to 4, where 05 lies; 02 to 04 are skipped unread.
  reader.ReadAlignment(4);
  EXPECT_EQ(reader.ReadByte(), 0x05);
  reader.ReadAlignment(1);
  EXPECT_EQ(reader.ReadByte(), 0x06);
  // Moves from offset 6 to 8, which leaves 12 - 8 = 4 bytes for the ReadInt32 below.
  reader.ReadAlignment(8);
  EXPECT_EQ(reader.RemainingBytes(), 4u);
  reader.ReadAlignment(4);  // already aligned: no move
  EXPECT_EQ(reader.ReadInt32(), 0x0C0B0A09);
  EXPECT_EQ(reader.RemainingBytes(), 0u);
}

TEST(ByteBufferStreamReaderTest, FailedReadsWriteALineAndLeaveThePosition) {
  const std::vector<uint8_t> bytes = Bytes("2A 2B");
  ByteBufferStreamReader reader(bytes.data(), bytes.size());
  uint8_t buffer[3] = {7, 7, 7};
  CaptureStderr();
  // Two of the three bytes exist, but a read is all or nothing, so both stay available to the
  // ReadByte calls below.
  reader.ReadBytes(buffer, 3);
  EXPECT_EQ(GetCapturedStderr(), Repeat(kInvalidRead, 1));
  EXPECT_EQ(buffer[0], 7);  // nothing copied
  EXPECT_EQ(reader.ReadByte(), 0x2A);
  EXPECT_EQ(reader.ReadByte(), 0x2B);

  CaptureStderr();
  EXPECT_EQ(reader.ReadByte(), 0);
  // Eight bytes are missing, yet this is a single ReadBytes and so a single line; with the
  // ReadByte before it that makes two.
  EXPECT_EQ(reader.ReadInt64(), 0);
  EXPECT_EQ(GetCapturedStderr(), Repeat(kInvalidRead, 2));
}

TEST(ByteBufferStreamReaderTest, ZeroLengthReadFailsOnlyPastTheEnd) {
  const std::vector<uint8_t> bytes = Bytes("01 02 03");
  ByteBufferStreamReader reader(bytes.data(), bytes.size());
  reader.ReadByte();
  reader.ReadByte();
  reader.ReadByte();
  CaptureStderr();
  // Position and size are both 3, so zero bytes fit, and the null buffer is never handed to
  // memcpy.
  reader.ReadBytes(nullptr, 0);  // at the end
  EXPECT_EQ(GetCapturedStderr(), "");
  // Moves the position from 3 to 4, beyond the size of 3, where even a zero-length read fails.
  reader.ReadAlignment(4);  // alignment may pass the end
  CaptureStderr();
  reader.ReadBytes(nullptr, 0);
  EXPECT_EQ(GetCapturedStderr(), Repeat(kInvalidRead, 1));
}

TEST(ByteBufferStreamReaderTest, StopsOnceFailuresExceedTheAllowance) {
  const std::vector<uint8_t> bytes(10, 0);
  ByteBufferStreamReader reader(bytes.data(), bytes.size());
  std::vector<uint8_t> all(bytes.size());
  reader.ReadBytes(all.data(), all.size());
  // 10 + 1024 = 1034 units; the successful read above used none of them.
  const size_t allowance = bytes.size() + ByteBufferStreamReader::kMissingInputAllowance;
  CaptureStderr();
  // Charges 1033 of the 1034 units. A charge equal to what is left still plays out, so the
  // ReadByte after it succeeds as a failure; the next charge finds 0 left, writes the third line
  // and stops the reader.
  EXPECT_TRUE(reader.ReadPastEnd(allowance - 1));
  EXPECT_EQ(reader.ReadByte(), 0);  // uses up the last unit
  EXPECT_FALSE(reader.ReadPastEnd(1));
  EXPECT_EQ(GetCapturedStderr(), Repeat(kInvalidRead, 3));
  // Stopped: silent from now on.
  CaptureStderr();
  EXPECT_EQ(reader.ReadByte(), 0);
  EXPECT_FALSE(reader.ReadPastEnd(1));
  EXPECT_EQ(GetCapturedStderr(), "");
}

// Playing out n missing one-byte reads at once leaves the same lines and the same reader as n
// ReadPastEnd(1) calls: within the allowance, across its end, and once stopped.
TEST(ByteBufferStreamReaderTest, RepeatedReadsPastTheEndMatchSingleOnes) {
  const uint8_t none = 0;
  // Readers over no bytes: their allowance is kMissingInputAllowance alone.
  const size_t allowance = ByteBufferStreamReader::kMissingInputAllowance;
  struct Case {
    size_t used_before;  // allowance already used up, in one read
    size_t count;
  };
  // The last three start with a nearly or fully used allowance. With 2 units left, 5 reads play
  // out 2 and write 3 lines. With exactly 0 left the reader is not stopped yet, so one more read
  // writes a line and plays out none. Using allowance + 1 stops the reader beforehand, so the 10
  // reads are silent.
  const Case cases[] = {{0, 0},
                        {0, 1},
                        {0, 500},
                        {0, allowance},
                        {0, allowance + 1},
                        {0, allowance + 5000},
                        {allowance - 2, 5},
                        {allowance, 1},
                        {allowance + 1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.used_before << " used, " << c.count << " reads");
    ByteBufferStreamReader single(&none, 0);
    ByteBufferStreamReader repeated(&none, 0);
    if (c.used_before > 0) {
      CaptureStderr();
      single.ReadPastEnd(c.used_before);
      repeated.ReadPastEnd(c.used_before);
      // Drops the lines of the setup reads, so that the comparison below sees just those of the
      // counted reads.
      GetCapturedStderr();
    }
    CaptureStderr();
    size_t played = 0;
    // Goes on after the first false, so the calls made on a stopped reader must also add no line.
    for (size_t i = 0; i < c.count; ++i) played += single.ReadPastEnd(1) ? 1 : 0;
    const std::string single_lines = GetCapturedStderr();
    CaptureStderr();
    EXPECT_EQ(repeated.ReadPastEndRepeatedly(c.count), played);
    EXPECT_EQ(GetCapturedStderr(), single_lines);
    // The same state after: one more read plays out or not alike.
    CaptureStderr();
    EXPECT_EQ(repeated.ReadPastEnd(1), single.ReadPastEnd(1));
    GetCapturedStderr();
  }
}

TEST(ByteBufferStreamReaderTest, StopEndsReadingSilently) {
  const std::vector<uint8_t> bytes = Bytes("01 02 03");
  ByteBufferStreamReader reader(bytes.data(), bytes.size());
  // Stop then cuts the size to 1, the current position, so the two unread bytes no longer count as
  // remaining.
  reader.ReadByte();
  reader.Stop();
  EXPECT_EQ(reader.RemainingBytes(), 0u);
  CaptureStderr();
  EXPECT_EQ(reader.ReadByte(), 0);
  EXPECT_FALSE(reader.ReadPastEnd(1));
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(ByteBufferStreamWriterTest, AppendsAndPadsToTheVectorLength) {
  std::vector<uint8_t> output = {0xAA};  // padding counts what is already there
  ByteBufferStreamWriter writer(&output);
  writer.WriteByte(0x01);
  // Two bytes are present, so two zeros follow; the int32 then brings the length to 8, and neither
  // call with alignment 8 adds a byte.
  writer.WriteAlignment(4);
  writer.WriteInt32(0x05040302);
  writer.WriteAlignment(8);
  writer.WriteAlignment(8);  // already aligned
  writer.WriteDouble(1.0);
  EXPECT_EQ(Hex(output), "AA 01 00 00 02 03 04 05 00 00 00 00 00 00 F0 3F");
}

TEST(ByteBufferStreamWriterTest, ValuesAfterABulkWriteFitWithoutCopyingTheBuffer) {
  std::vector<uint8_t> output;
  ByteBufferStreamWriter writer(&output);
  writer.WriteByte(0x07);
  const std::vector<uint8_t> bulk(size_t{1} << 20, 0x61);
  writer.WriteBytes(bulk.data(), bulk.size());
  const uint8_t* const buffer = output.data();
  // Adds 1000 * 8 = 8000 bytes, well inside the 65536 that GrowFor reserves beyond a bulk write.
  // An unchanged data pointer shows that the vector did not reallocate.
  for (int i = 0; i < 1000; ++i) writer.WriteInt64(i);
  EXPECT_EQ(output.data(), buffer) << "the buffer grew again after the bulk write";
  EXPECT_EQ(output.size(), 1 + bulk.size() + 8000);
}

}  // namespace
}  // namespace flutter::testing
