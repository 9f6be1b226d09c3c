// The byte reading both hand-written decoding floors share: bounds-checked copies out of a message,
// the standard codec's 1-, 3- or 5-byte sizes and its aligned double lists. A floor's own reader
// derives from it and reads values in its own model. Not thread-safe; borrows the bytes for its
// lifetime. Every read returns false, moving nothing, when the message ends too soon.
#ifndef BENCH_FLOOR_BYTE_READER_H_
#define BENCH_FLOOR_BYTE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bench_floor {

class ByteReader {
 protected:
  ByteReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Byte(uint8_t* byte) { return Copy(byte, 1); }

  bool Copy(void* destination, size_t length) {
    if (length > size_ - position_) return false;
    std::memcpy(destination, bytes_ + position_, length);
    position_ += length;
    return true;
  }

  bool Size(size_t* size) {
    uint8_t first;
    if (!Byte(&first)) return false;
    if (first < 254) {
      *size = first;
      return true;
    }
    uint32_t wide = 0;
    if (!Copy(&wide, first == 254 ? 2 : 4)) return false;
    *size = wide;
    return true;
  }

  bool String(std::string* text) {
    size_t length;
    if (!Size(&length) || length > size_ - position_) return false;
    text->assign(reinterpret_cast<const char*>(bytes_ + position_), length);
    position_ += length;
    return true;
  }

  // A size, padding up to a multiple of 8 from the message start, then that many doubles.
  bool Doubles(std::vector<double>* doubles) {
    size_t count;
    if (!Size(&count)) return false;
    const size_t start = (position_ + 7) & ~size_t{7};
    if (start > size_ || count > (size_ - start) / 8) return false;
    const double* first = reinterpret_cast<const double*>(bytes_ + start);
    doubles->assign(first, first + count);
    position_ = start + count * 8;
    return true;
  }

  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace bench_floor

#endif  // BENCH_FLOOR_BYTE_READER_H_
