// MessageBuffers and MessageBytes: the buffers that carry channel messages and answers from the
// thread that hands them to the engine to the thread they are delivered on.
//
// A message's bytes are valid only during the call that hands them over, so each is copied once
// into a buffer of the engine's. A fresh buffer for a large message costs more than the copy:
// the allocator maps new pages for it and the first write faults every one of them in. So the
// buffer of a large message goes back to its MessageBuffers once the message is delivered (when
// its MessageBytes is destroyed) and the next large message reuses it: at most kMaxKept buffers
// of kMinKeptCapacity to kMaxKeptCapacity bytes are kept, so the memory held between messages
// stays bounded. Small messages take ordinary allocations.
//
// An answer may also be adopted instead of copied (MessageBytes::Adopt): its sender's buffer is
// carried as it is and handed back through the sender's release function once delivered.
//
// Ownership: a MessageBytes shares its MessageBuffers, so it may outlive the engine (a task
// dropped at shut-down). Thread-safe: buffers are taken on one thread and given back on another;
// a MessageBytes itself is used by one thread at a time.
#ifndef ENGINE_MESSAGE_BUFFERS_H_
#define ENGINE_MESSAGE_BUFFERS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/mutex.h"

namespace engine {

class MessageBuffers;

// The bytes of one message. Copyable, as tasks must be: a copy is a buffer of its own, which is
// not kept.
class MessageBytes {
 public:
  // Hands an adopted buffer back to its sender.
  using Release = void (*)(void* release_data);

  MessageBytes() = default;
  MessageBytes(const MessageBytes& other) : bytes_(other.data(), other.data() + other.size()) {}
  MessageBytes(MessageBytes&& other) noexcept;
  MessageBytes& operator=(const MessageBytes&) = delete;
  MessageBytes& operator=(MessageBytes&&) = delete;
  // Gives a buffer worth keeping back to its MessageBuffers, an adopted one to its sender.
  ~MessageBytes();

  // The `size` bytes at `data`, not copied: they stay valid until `release(release_data)`,
  // which the destructor of this object (or of what it is moved into) calls exactly once. An
  // empty buffer is released at once. `release` must not call the engine.
  static MessageBytes Adopt(const uint8_t* data, size_t size, Release release, void* release_data);

  // Frees the bytes now, leaving this empty; a buffer worth keeping is not kept, since it is
  // freed so that its memory goes back.
  void Free();

  // None when empty.
  const uint8_t* data() const;
  size_t size() const { return adopted_ != nullptr ? adopted_size_ : bytes_.size(); }

 private:
  friend class MessageBuffers;
  MessageBytes(std::vector<uint8_t> bytes, std::shared_ptr<MessageBuffers> keeper)
      : bytes_(std::move(bytes)), keeper_(std::move(keeper)) {}

  std::vector<uint8_t> bytes_;
  std::shared_ptr<MessageBuffers> keeper_;  // None when the buffer is not worth keeping.
  // An adopted buffer, used instead of bytes_; none otherwise.
  const uint8_t* adopted_ = nullptr;
  size_t adopted_size_ = 0;
  Release release_ = nullptr;
  void* release_data_ = nullptr;
};

class MessageBuffers : public std::enable_shared_from_this<MessageBuffers> {
 public:
  static constexpr size_t kMinKeptCapacity = size_t{128} << 10;
  static constexpr size_t kMaxKeptCapacity = size_t{16} << 20;
  static constexpr size_t kMaxKept = 2;

  static std::shared_ptr<MessageBuffers> Create();

  MessageBuffers(const MessageBuffers&) = delete;
  MessageBuffers& operator=(const MessageBuffers&) = delete;

  // A copy of the `size` bytes at `data` (none: empty), in the smallest kept buffer that holds
  // them, if any.
  MessageBytes Copy(const uint8_t* data, size_t size) TAVROLIN_EXCLUDES(mutex_);

 private:
  friend class MessageBytes;
  MessageBuffers() = default;

  static bool WorthKeeping(size_t capacity) {
    return capacity >= kMinKeptCapacity && capacity <= kMaxKeptCapacity;
  }
  // Keeps `buffer` for a later Copy, dropping the oldest kept one when kMaxKept are held.
  void GiveBack(std::vector<uint8_t> buffer) TAVROLIN_EXCLUDES(mutex_);

  tavrolin::Mutex mutex_;
  std::vector<std::vector<uint8_t>> kept_ TAVROLIN_GUARDED_BY(mutex_);  // Oldest first.
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_BUFFERS_H_
