// The peer for the codec benchmark: msgpack-c packing the benchmark's values into its own
// buffer and unpacking them into its own object tree.
#ifndef BENCH_MSGPACK_PEER_H_
#define BENCH_MSGPACK_PEER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace msgpack_peer {

// The benchmark's three values in plain form.
struct SmallValue {
  std::string name;
  std::vector<std::string> items;
  int nulls;
};
using MediumValue = std::vector<std::pair<std::string, int64_t>>;
using LargeValue = std::vector<double>;

// msgpack's own output buffer, owned.
class Packed {
 public:
  Packed();
  ~Packed();
  Packed(Packed&& other) noexcept;
  Packed(const Packed&) = delete;
  Packed& operator=(const Packed&) = delete;
  Packed& operator=(Packed&&) = delete;

  const char* data() const;
  size_t size() const;

 private:
  friend class Packer;
  struct Buffer;
  Buffer* buffer_;
};

Packed Pack(const SmallValue& value);
Packed Pack(const MediumValue& value);
Packed Pack(const LargeValue& value);

// Unpacks one value into msgpack's object tree and frees it; false when that fails.
bool Unpack(const Packed& packed);

}  // namespace msgpack_peer

#endif  // BENCH_MSGPACK_PEER_H_
