/*
 * Packs three kinds of value into MessagePack bytes with the msgpack C library and tests whether
 * such bytes parse. Each Pack overload writes through a local Packer, whose Take moves the filled
 * buffer out as a Packed that frees it on destruction.
 */
#include "bench/msgpack_peer.h"

#include <msgpack.h>

namespace msgpack_peer {

struct Packed::Buffer {
  msgpack_sbuffer sbuffer;
};

Packed::Packed() : buffer_(new Buffer) { msgpack_sbuffer_init(&buffer_->sbuffer); }

Packed::~Packed() {
  // Null after a move, so the bytes are freed once, by the last owner.
  if (buffer_ == nullptr) return;
  msgpack_sbuffer_destroy(&buffer_->sbuffer);
  delete buffer_;
}

Packed::Packed(Packed&& other) noexcept : buffer_(other.buffer_) { other.buffer_ = nullptr; }

// Must not be called on a moved-from Packed, whose buffer_ is null.
const char* Packed::data() const { return buffer_->sbuffer.data; }
size_t Packed::size() const { return buffer_->sbuffer.size; }

// A packer writing into a Packed.
class Packer {
 public:
  // The packer keeps this sbuffer's address, which stays valid when packed_ moves because the
  // Buffer is on the heap.
  Packer() { msgpack_packer_init(&packer_, &packed_.buffer_->sbuffer, msgpack_sbuffer_write); }

  msgpack_packer* get() { return &packer_; }
  void String(const std::string& text) {
    msgpack_pack_str_with_body(&packer_, text.data(), text.size());
  }
  Packed Take() { return std::move(packed_); }

 private:
  Packed packed_;
  msgpack_packer packer_;
};

Packed Pack(const SmallValue& value) {
  Packer packer;
  // Counts the name, the nested array and the nils: nulls = 3 declares 5 elements.
  msgpack_pack_array(packer.get(), 2 + value.nulls);
  packer.String(value.name);
  msgpack_pack_array(packer.get(), value.items.size());
  for (const std::string& item : value.items) packer.String(item);
  for (int i = 0; i < value.nulls; ++i) msgpack_pack_nil(packer.get());
  return packer.Take();
}

Packed Pack(const MediumValue& value) {
  Packer packer;
  msgpack_pack_map(packer.get(), value.size());
  for (const auto& [key, number] : value) {
    packer.String(key);
    msgpack_pack_int64(packer.get(), number);
  }
  return packer.Take();
}

Packed Pack(const LargeValue& value) {
  Packer packer;
  msgpack_pack_array(packer.get(), value.size());
  for (double number : value) msgpack_pack_double(packer.get(), number);
  return packer.Take();
}

bool Unpack(const Packed& packed) {
  msgpack_unpacked result;
  msgpack_unpacked_init(&result);
  size_t offset = 0;
  // Parses one object from offset 0; bytes after it don't change the result.
  const bool ok =
      msgpack_unpack_next(&result, packed.data(), packed.size(), &offset) == MSGPACK_UNPACK_SUCCESS;
  msgpack_unpacked_destroy(&result);
  return ok;
}

}  // namespace msgpack_peer
