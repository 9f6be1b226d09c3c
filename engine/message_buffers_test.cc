/*
 * Exercises MessageBuffers and MessageBytes directly, without an engine and on one thread. Reuse
 * cannot be seen in the bytes, so the tests compare data() addresses: a buffer goes back when the
 * block holding its MessageBytes ends, and the next Copy shows whether it was taken again. Adopted
 * buffers are followed by a counter that their release function raises.
 */
#include "engine/message_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr size_t kLarge = MessageBuffers::kMinKeptCapacity;

// Steps of 7 wrap modulo 256 and repeat only after 256 bytes; two seeds that differ as bytes give
// patterns that differ at every index. Seed 1 gives 1, 8, 15.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

std::vector<uint8_t> Contents(const MessageBytes& bytes) {
  return bytes.data() == nullptr ? std::vector<uint8_t>()
                                 : std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

TEST(MessageBuffersTest, CopiesHoldTheBytesGivenWhetherFreshOrReused) {
  auto buffers = MessageBuffers::Create();
  // Each copy goes back before the next size is tried. The last one, 131073 bytes, fits the buffer
  // kept from the 393216-byte message, so its size must be the message's and not the buffer's; its
  // seed is 1 where that message had 0, so leftover bytes would show.
  for (size_t size : {size_t{0}, size_t{5}, kLarge, 3 * kLarge, kLarge + 1}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> message = Pattern(size, static_cast<uint8_t>(size));
    const MessageBytes copy = buffers->Copy(message.data(), message.size());
    EXPECT_EQ(copy.size(), size);
    EXPECT_EQ(Contents(copy), message);
  }
  const MessageBytes none = buffers->Copy(nullptr, 10);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.size(), 0u);
}

TEST(MessageBuffersTest, ALargeMessageReusesTheSmallestKeptBufferThatHoldsIt) {
  auto buffers = MessageBuffers::Create();
  const std::vector<uint8_t> big = Pattern(4 * kLarge, 1);
  const std::vector<uint8_t> small = Pattern(2 * kLarge, 2);
  const uint8_t* big_buffer;
  const uint8_t* small_buffer;
  {
    // Both are alive together, so the second cannot take the first one's buffer and two are kept
    // afterwards.
    const MessageBytes first = buffers->Copy(big.data(), big.size());
    const MessageBytes second = buffers->Copy(small.data(), small.size());
    big_buffer = first.data();
    small_buffer = second.data();
  }
  const std::vector<uint8_t> message = Pattern(kLarge + 3, 3);
  const MessageBytes fits_small = buffers->Copy(message.data(), message.size());
  EXPECT_EQ(fits_small.data(), small_buffer);
  EXPECT_EQ(Contents(fits_small), message);
  const std::vector<uint8_t> too_big_for_small = Pattern(small.size() + 1, 4);
  const MessageBytes needs_big = buffers->Copy(too_big_for_small.data(), too_big_for_small.size());
  EXPECT_EQ(needs_big.data(), big_buffer);
  EXPECT_EQ(Contents(needs_big), too_big_for_small);
}

TEST(MessageBuffersTest, ACopyOfMessageBytesIsNotKept) {
  auto buffers = MessageBuffers::Create();
  const std::vector<uint8_t> large = Pattern(kLarge, 4);
  const uint8_t* copied_buffer;
  {
    const MessageBytes original = buffers->Copy(large.data(), large.size());
    const MessageBytes copy(original);
    copied_buffer = copy.data();
    // The original goes back when it is destroyed, after the copy.
  }
  const MessageBytes reused = buffers->Copy(large.data(), large.size());
  // The original's buffer is the one kept, and this Copy takes it, so no fresh allocation can land
  // on the copy's freed address by chance.
  EXPECT_NE(reused.data(), copied_buffer);
}

TEST(MessageBuffersTest, BytesMayOutliveTheirBuffers) {
  auto buffers = MessageBuffers::Create();
  const std::vector<uint8_t> large = Pattern(kLarge, 5);
  MessageBytes bytes = buffers->Copy(large.data(), large.size());
  // Drops only the test's share; `bytes` holds another, which its destructor needs to give the
  // buffer back.
  buffers.reset();
  EXPECT_EQ(Contents(bytes), large);
}

// Counts the releases of adopted buffers.
void CountRelease(void* count) { ++*static_cast<int*>(count); }

// An adopted buffer is read in place and released once, by the last owner of its bytes; a copy
// is a buffer of its own; an empty one is released at once.
TEST(MessageBuffersTest, AnAdoptedBufferIsReadInPlaceAndReleasedOnceByItsLastOwner) {
  const std::vector<uint8_t> sender = Pattern(kLarge, 6);
  int releases = 0;
  {
    MessageBytes adopted =
        MessageBytes::Adopt(sender.data(), sender.size(), CountRelease, &releases);
    EXPECT_EQ(adopted.data(), sender.data());
    EXPECT_EQ(adopted.size(), sender.size());
    // The duty to release moves along: the destructors of both objects run at the end of the
    // block, yet the count ends at 1.
    const MessageBytes moved(std::move(adopted));
    EXPECT_EQ(moved.data(), sender.data());
    {
      const MessageBytes copy(moved);
      EXPECT_NE(copy.data(), sender.data());
      EXPECT_EQ(Contents(copy), sender);
    }
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(releases, 1);

  // Either a zero size or null data makes a buffer empty: size 0 at a real address, then size 3 at
  // null. Each is still released, taking the count from 1 to 3.
  for (const uint8_t* data : {sender.data(), static_cast<const uint8_t*>(nullptr)}) {
    const size_t size = data == nullptr ? 3 : 0;
    const MessageBytes empty = MessageBytes::Adopt(data, size, CountRelease, &releases);
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_EQ(empty.size(), 0u);
  }
  EXPECT_EQ(releases, 3);
}

// Freed bytes are gone at once, an adopted buffer released there and not again.
TEST(MessageBuffersTest, FreedBytesAreGoneAtOnce) {
  auto buffers = MessageBuffers::Create();
  const std::vector<uint8_t> large = Pattern(kLarge, 7);
  int releases = 0;
  {
    MessageBytes copied = buffers->Copy(large.data(), large.size());
    MessageBytes adopted = MessageBytes::Adopt(large.data(), large.size(), CountRelease, &releases);
    for (MessageBytes* bytes : {&copied, &adopted}) {
      bytes->Free();
      EXPECT_EQ(bytes->data(), nullptr);
      EXPECT_EQ(bytes->size(), 0u);
    }
    EXPECT_EQ(releases, 1);
  }
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace engine
