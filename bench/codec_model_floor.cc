/*
 * Decodes the wire form straight into EncodableValue: Decode starts a Reader on the bytes, and
 * Read switches on a tag byte, calling itself for list elements and map values. The levels share
 * the base reader's position, so each nested read resumes where the last one stopped.
 */
#include "bench/codec_model_floor.h"

#include <string>
#include <utility>
#include <vector>

#include "bench/floor_byte_reader.h"

namespace codec_model_floor {

namespace {

using flutter::EncodableList;
using flutter::EncodableMap;
using flutter::EncodableValue;

class Reader : public bench_floor::ByteReader {
 public:
  Reader(const uint8_t* bytes, size_t size) : ByteReader(bytes, size) {}

  bool Read(EncodableValue* value) {
    uint8_t tag;
    if (!Copy(&tag, 1)) return false;
    switch (tag) {
      case 0:
        *value = EncodableValue();
        return true;
      case 4: {
        int64_t number;
        if (!Copy(&number, sizeof(number))) return false;
        *value = number;
        return true;
      }
      case 7: {
        std::string text;
        if (!String(&text)) return false;
        *value = std::move(text);
        return true;
      }
      case 11: {
        std::vector<double> doubles;
        if (!Doubles(&doubles)) return false;
        *value = std::move(doubles);
        return true;
      }
      case 12: {
        size_t count;
        // The count is checked before the list is allocated, since even a null element takes one
        // byte: with 3 bytes left, a count of 4 fails.
        if (!Size(&count) || count > size_ - position_) return false;
        EncodableList list(count);
        for (EncodableValue& element : list) {
          if (!Read(&element)) return false;
        }
        *value = std::move(list);
        return true;
      }
      case 13: {
        size_t count;
        if (!Size(&count)) return false;
        EncodableMap map;
        for (size_t i = 0; i < count; ++i) {
          uint8_t key_tag;
          std::string key;
          EncodableValue entry;
          if (!Copy(&key_tag, 1) || key_tag != 7 || !String(&key) || !Read(&entry)) return false;
          // The end hint makes insertion cheap while keys arrive in ascending order; otherwise the
          // map still finds the right place, and a repeated key keeps its first value.
          map.emplace_hint(map.end(), std::move(key), std::move(entry));
        }
        *value = std::move(map);
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

bool Decode(const uint8_t* bytes, size_t size, EncodableValue* value) {
  return Reader(bytes, size).Read(value);
}

}  // namespace codec_model_floor
