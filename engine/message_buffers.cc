/*
 * Carries message bytes either in an owned buffer or as adopted memory that a callback releases.
 * Copy takes a kept buffer or a new one, and the destructor hands it back through GiveBack for
 * reuse. The bytes share ownership of the pool, so it outlives them; a mutex guards its list.
 */
#include "engine/message_buffers.h"

#include <utility>

namespace engine {

// Leaves `other` without keeper or callback, so its destructor neither returns the buffer nor
// releases the memory again.
MessageBytes::MessageBytes(MessageBytes&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      keeper_(std::move(other.keeper_)),
      adopted_(std::exchange(other.adopted_, nullptr)),
      adopted_size_(std::exchange(other.adopted_size_, 0)),
      release_(std::exchange(other.release_, nullptr)),
      release_data_(std::exchange(other.release_data_, nullptr)) {}

MessageBytes::~MessageBytes() {
  if (release_ != nullptr) release_(release_data_);
  if (keeper_ != nullptr) keeper_->GiveBack(std::move(bytes_));
}

MessageBytes MessageBytes::Adopt(const uint8_t* data, size_t size, Release release,
                                 void* release_data) {
  MessageBytes bytes;
  // Nothing to hold, so the callback runs now instead of in the destructor.
  if (data == nullptr || size == 0) {
    if (release != nullptr) release(release_data);
    return bytes;
  }
  bytes.adopted_ = data;
  bytes.adopted_size_ = size;
  bytes.release_ = release;
  bytes.release_data_ = release_data;
  return bytes;
}

void MessageBytes::Free() {
  MessageBytes freed(std::move(*this));
  // Without a keeper the destructor frees the buffer instead of returning it; an adopted block's
  // callback still runs.
  freed.keeper_.reset();
}

const uint8_t* MessageBytes::data() const {
  if (adopted_ != nullptr) return adopted_;
  return bytes_.empty() ? nullptr : bytes_.data();
}

std::shared_ptr<MessageBuffers> MessageBuffers::Create() {
  return std::shared_ptr<MessageBuffers>(new MessageBuffers());
}

MessageBytes MessageBuffers::Copy(const uint8_t* data, size_t size) {
  std::vector<uint8_t> buffer;
  if (data == nullptr || size == 0) return MessageBytes();
  if (WorthKeeping(size)) {
    tavrolin::MutexLock lock(mutex_);
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      // Smallest sufficient capacity wins: for 1800 bytes, 2000 is taken over 4096, and 1500 is
      // passed over.
      if (it->capacity() >= size && (best == kept_.end() || it->capacity() < best->capacity())) {
        best = it;
      }
    }
    if (best != kept_.end()) {
      buffer = std::move(*best);
      kept_.erase(best);
    }
  }
  buffer.assign(data, data + size);
  // Judged by capacity, since a reused buffer can be larger than this message.
  const bool keep = WorthKeeping(buffer.capacity());
  return MessageBytes(std::move(buffer), keep ? shared_from_this() : nullptr);
}

void MessageBuffers::GiveBack(std::vector<uint8_t> buffer) {
  std::vector<uint8_t> dropped;  // Freed after the lock is released.
  tavrolin::MutexLock lock(mutex_);
  // When full, the buffer returned longest ago makes room.
  if (kept_.size() == kMaxKept) {
    dropped = std::move(kept_.front());
    kept_.erase(kept_.begin());
  }
  kept_.push_back(std::move(buffer));
}

}  // namespace engine
