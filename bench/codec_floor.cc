/*
 * Turns a Node tree into tagged bytes and back. Encode passes one growing vector down the
 * recursive Write, which emits a tag, then a size where the kind has one, then the payload. Decode
 * runs a Reader whose Read recurses the same way, all levels advancing one shared position.
 */
#include "bench/codec_floor.h"

#include "bench/floor_byte_reader.h"

namespace codec_floor {

namespace {

// Sizes below 254 take one byte; 254 and 255 mark a two-byte or four-byte size that follows in
// host byte order. On a little-endian machine 300 becomes 254, 44, 1, and 65536 is the first size
// to need four bytes.
void WriteSize(size_t size, std::vector<uint8_t>* out) {
  if (size < 254) {
    out->push_back(static_cast<uint8_t>(size));
    return;
  }
  const bool wide = size > UINT16_MAX;
  out->push_back(wide ? 255 : 254);
  const uint32_t value = static_cast<uint32_t>(size);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
  out->insert(out->end(), bytes, bytes + (wide ? 4 : 2));
}

void Write(const Node& node, std::vector<uint8_t>* out) {
  // The cases follow the order of the alternatives in Node's variant, so the two must change
  // together.
  switch (node.value.index()) {
    case 0:
      out->push_back(0);
      break;
    case 1: {
      out->push_back(4);
      const int64_t value = std::get<int64_t>(node.value);
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
      out->insert(out->end(), bytes, bytes + 8);
      break;
    }
    case 2: {
      const std::string& text = std::get<std::string>(node.value);
      out->push_back(7);
      WriteSize(text.size(), out);
      out->insert(out->end(), text.begin(), text.end());
      break;
    }
    case 3: {
      const std::vector<double>& doubles = std::get<std::vector<double>>(node.value);
      out->push_back(11);
      WriteSize(doubles.size(), out);
      // Padding counts from the start of the message, so `out` must hold everything written so
      // far. A top-level list of 1,000,000 doubles has 6 bytes of tag and size, so two zero bytes
      // bring the data to offset 8.
      out->resize((out->size() + 7) & ~size_t{7});
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(doubles.data());
      out->insert(out->end(), bytes, bytes + doubles.size() * 8);
      break;
    }
    case 4: {
      const List& list = std::get<List>(node.value);
      out->push_back(12);
      WriteSize(list.size(), out);
      for (const Node& element : list) Write(element, out);
      break;
    }
    case 5: {
      const Map& map = std::get<Map>(node.value);
      out->push_back(13);
      WriteSize(map.size(), out);
      for (const auto& [key, value] : map) {
        out->push_back(7);
        WriteSize(key.size(), out);
        out->insert(out->end(), key.begin(), key.end());
        Write(value, out);
      }
      break;
    }
  }
}

class Reader : public bench_floor::ByteReader {
 public:
  Reader(const uint8_t* bytes, size_t size) : ByteReader(bytes, size) {}

  bool Read(Node* node) {
    uint8_t tag;
    if (!Byte(&tag)) return false;
    switch (tag) {
      case 0:
        node->value = std::monostate();
        return true;
      case 4: {
        int64_t value;
        if (!Copy(&value, 8)) return false;
        node->value = value;
        return true;
      }
      case 7: {
        std::string text;
        if (!String(&text)) return false;
        node->value = std::move(text);
        return true;
      }
      case 11: {
        std::vector<double> doubles;
        if (!Doubles(&doubles)) return false;
        node->value = std::move(doubles);
        return true;
      }
      case 12: {
        size_t count;
        // Each element takes at least its tag byte, so a count above the bytes left cannot be met;
        // refusing it here avoids allocating a huge list for a corrupt size.
        if (!Size(&count) || count > size_ - position_) return false;
        List list(count);
        for (Node& element : list) {
          if (!Read(&element)) return false;
        }
        node->value = std::move(list);
        return true;
      }
      case 13: {
        size_t count;
        if (!Size(&count)) return false;
        Map map;
        for (size_t i = 0; i < count; ++i) {
          uint8_t key_tag;
          std::string key;
          Node value;
          if (!Byte(&key_tag) || key_tag != 7 || !String(&key) || !Read(&value)) return false;
          // Write emits keys in ascending order, so the end hint spares a tree search. Keys in
          // another order still land correctly, and a repeated key keeps its first value.
          map.emplace_hint(map.end(), std::move(key), std::move(value));
        }
        node->value = std::move(map);
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

std::vector<uint8_t> Encode(const Node& node) {
  std::vector<uint8_t> out;
  out.reserve(128);
  Write(node, &out);
  return out;
}

bool Decode(const uint8_t* bytes, size_t size, Node* node) {
  return Reader(bytes, size).Read(node);
}

}  // namespace codec_floor
