/*
 * Copy fills a kept buffer or a new one and wraps it in a MessageBytes, whose destructor returns
 * it through GiveBack for a later message. The shared keeper pointer keeps the pool alive until
 * then.
 */
#include "engine/message_buffers.h"

#include <utility>

namespace engine {

MessageBytes::~MessageBytes() {
  if (keeper_ != nullptr) keeper_->GiveBack(std::move(bytes_));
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
    // Picks the smallest buffer that fits: of capacities 100, 300 and 500, a size of 200 takes
    // 300.
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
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
  const bool keep = WorthKeeping(buffer.capacity());
  return MessageBytes(std::move(buffer), keep ? shared_from_this() : nullptr);
}

void MessageBuffers::GiveBack(std::vector<uint8_t> buffer) {
  std::vector<uint8_t> dropped;  // Freed after the lock is released.
  tavrolin::MutexLock lock(mutex_);
  // Returned buffers go to the back, so the front one has waited longest.
  if (kept_.size() == kMaxKept) {
    dropped = std::move(kept_.front());
    kept_.erase(kept_.begin());
  }
  kept_.push_back(std::move(buffer));
}

}  // namespace engine
