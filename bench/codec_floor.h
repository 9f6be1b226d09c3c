// The floor for the codec benchmark: a minimal hand-written encoder and decoder of the same wire
// form, for just the kinds the benchmark uses, with no virtual calls and no extension points.
// Values are a small std::map-based tree.
#ifndef BENCH_CODEC_FLOOR_H_
#define BENCH_CODEC_FLOOR_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace codec_floor {

struct Node;
using List = std::vector<Node>;
using Map = std::map<std::string, Node>;

struct Node {
  std::variant<std::monostate, int64_t, std::string, std::vector<double>, List, Map> value;
};

std::vector<uint8_t> Encode(const Node& node);

// False when the bytes are not one well-formed value of the supported kinds.
bool Decode(const uint8_t* bytes, size_t size, Node* node);

}  // namespace codec_floor

#endif  // BENCH_CODEC_FLOOR_H_
