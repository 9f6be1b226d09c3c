#include "client_wrapper/codec/standard_codec_serializer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "client_wrapper/codec/byte_buffer_streams.h"
#include "client_wrapper/codec/error_lines.h"

namespace flutter {

namespace {

// Wire tags.
enum Tag : uint8_t {
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt32 = 3,
  kInt64 = 4,
  kLargeInt = 5,
  kFloat64 = 6,
  kString = 7,
  kUInt8List = 8,
  kInt32List = 9,
  kInt64List = 10,
  kFloat64List = 11,
  kList = 12,
  kMap = 13,
  kFloat32List = 14,
};

constexpr uint8_t kSize16 = 254;
constexpr uint8_t kSize32 = 255;

// Streams are used through these templates, instantiated twice: for the abstract stream
// interfaces, and for the final buffer streams that the codec itself creates, whose per-byte
// operations then inline. ExactStream picks the second whenever the stream is exactly such a
// buffer stream.

// Whether the dynamic type of `object` is exactly T. This runs for every value a serializer
// subclass reads, so it compares the addresses of the type_info objects, not their names. A
// type with two type_info objects (one per shared library) then answers no, which only sends
// the caller down its general path.
template <typename T, typename Base>
bool IsExactly(const Base& object) {
  return &typeid(object) == &typeid(T);
}

template <typename Buffer, typename Interface>
Buffer* ExactStream(Interface* stream) {
  return IsExactly<Buffer>(*stream) ? static_cast<Buffer*>(stream) : nullptr;
}

template <typename Stream>
void WriteSizeField(size_t size, Stream* stream) {
  if (size < kSize16) {
    stream->WriteByte(static_cast<uint8_t>(size));
  } else if (size <= UINT16_MAX) {
    stream->WriteByte(kSize16);
    const uint16_t value = static_cast<uint16_t>(size);
    stream->WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  } else {
    stream->WriteByte(kSize32);
    const uint32_t value = static_cast<uint32_t>(size);
    stream->WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  }
}

template <typename Stream>
size_t ReadSizeField(Stream* stream) {
  const uint8_t first = stream->ReadByte();
  if (first < kSize16) return first;
  if (first == kSize16) {
    uint16_t value = 0;
    stream->ReadBytes(reinterpret_cast<uint8_t*>(&value), sizeof(value));
    return value;
  }
  uint32_t value = 0;
  stream->ReadBytes(reinterpret_cast<uint8_t*>(&value), sizeof(value));
  return value;
}

// Writes the alternative held by a value; containers write their contents through the
// serializer's virtual WriteValue.
template <typename Stream>
class ValueWriter {
 public:
  ValueWriter(const StandardCodecSerializer& serializer, Stream* stream)
      : serializer_(serializer), stream_(stream) {}

  void operator()(const std::monostate&) const { stream_->WriteByte(kNull); }
  void operator()(const bool& value) const { stream_->WriteByte(value ? kTrue : kFalse); }
  void operator()(const int32_t& value) const {
    stream_->WriteByte(kInt32);
    WriteNumber(value);
  }
  void operator()(const int64_t& value) const {
    stream_->WriteByte(kInt64);
    WriteNumber(value);
  }
  void operator()(const double& value) const {
    stream_->WriteByte(kFloat64);
    stream_->WriteAlignment(8);
    WriteNumber(value);
  }
  void operator()(const std::string& value) const { WriteArray(kString, value); }
  void operator()(const std::vector<uint8_t>& value) const { WriteArray(kUInt8List, value); }
  void operator()(const std::vector<int32_t>& value) const { WriteArray(kInt32List, value); }
  void operator()(const std::vector<int64_t>& value) const { WriteArray(kInt64List, value); }
  void operator()(const std::vector<double>& value) const { WriteArray(kFloat64List, value); }
  void operator()(const std::vector<float>& value) const { WriteArray(kFloat32List, value); }
  void operator()(const EncodableList& list) const {
    stream_->WriteByte(kList);
    WriteSizeField(list.size(), stream_);
    for (const EncodableValue& element : list) serializer_.WriteValue(element, stream_);
  }
  void operator()(const EncodableMap& map) const {
    stream_->WriteByte(kMap);
    WriteSizeField(map.size(), stream_);
    for (const auto& [key, value] : map) {
      serializer_.WriteValue(key, stream_);
      serializer_.WriteValue(value, stream_);
    }
  }
  void operator()(const CustomEncodableValue&) const {
    stream_->WriteByte(kNull);
    WriteErrorLine(
        "Unhandled custom type in StandardCodecSerializer::WriteValue. "
        "Custom types require codec extensions.");
  }

 private:
  // One WriteBytes of the number's bytes in host order.
  template <typename Number>
  void WriteNumber(Number value) const {
    stream_->WriteBytes(reinterpret_cast<const uint8_t*>(&value), sizeof(value));
  }

  // A string or typed list: size, then (unless empty) padding to the element size and the
  // elements' bytes.
  template <typename Array>
  void WriteArray(uint8_t tag, const Array& array) const {
    using Element = typename Array::value_type;
    stream_->WriteByte(tag);
    WriteSizeField(array.size(), stream_);
    if (array.empty()) return;
    if (sizeof(Element) > 1) stream_->WriteAlignment(sizeof(Element));
    stream_->WriteBytes(reinterpret_cast<const uint8_t*>(array.data()),
                        array.size() * sizeof(Element));
  }

  const StandardCodecSerializer& serializer_;
  Stream* stream_;
};

// Reads a payload of `count` elements that the stream is known to hold.
template <typename Array, typename Stream>
void ReadPresentPayload(Stream* stream, size_t count, Array* array) {
  using Element = typename Array::value_type;
  array->resize(count);
  stream->ReadBytes(reinterpret_cast<uint8_t*>(array->data()), count * sizeof(Element));
}

// Walks elements stored at any address, reading each with memcpy.
template <typename Element>
class UnalignedIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Element;
  using difference_type = std::ptrdiff_t;
  using pointer = const Element*;
  using reference = Element;

  explicit UnalignedIterator(const uint8_t* bytes) : bytes_(bytes) {}
  Element operator*() const {
    Element element;
    std::memcpy(&element, bytes_, sizeof(Element));
    return element;
  }
  UnalignedIterator& operator++() { return *this += 1; }
  UnalignedIterator& operator--() { return *this += -1; }
  UnalignedIterator& operator+=(difference_type n) {
    bytes_ += n * static_cast<difference_type>(sizeof(Element));
    return *this;
  }
  difference_type operator-(const UnalignedIterator& other) const {
    return (bytes_ - other.bytes_) / static_cast<difference_type>(sizeof(Element));
  }
  bool operator==(const UnalignedIterator& other) const { return bytes_ == other.bytes_; }
  bool operator!=(const UnalignedIterator& other) const { return bytes_ != other.bytes_; }

 private:
  const uint8_t* bytes_;
};

// From a buffer reader the bytes are copied straight into the array rather than into a
// zero-filled one. An empty payload takes the general path: its read may still fail after an
// alignment past the end.
template <typename Array>
void ReadPresentPayload(ByteBufferStreamReader* stream, size_t count, Array* array) {
  using Element = typename Array::value_type;
  const size_t bytes = count * sizeof(Element);
  if (bytes == 0) {
    ReadPresentPayload<Array, ByteStreamReader>(stream, count, array);
    return;
  }
  const uint8_t* first = stream->ReadInPlace(bytes);
  if constexpr (std::is_same_v<Array, std::string>) {
    array->assign(reinterpret_cast<const char*>(first), count);
  } else {
    array->assign(UnalignedIterator<Element>(first), UnalignedIterator<Element>(first + bytes));
  }
}

// Reads the payload of a string or typed list of `count` elements whose size field (and, for
// typed lists, alignment) has been read, into the empty `array`. A payload the input does not
// hold is a failed read: it comes out zero-filled to its announced length, or empty once the
// reader has stopped.
template <typename Array, typename Stream>
void ReadArrayPayload(Stream* stream, size_t count, Array* array) {
  using Element = typename Array::value_type;
  const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(Element);
  if (bytes <= stream->RemainingBytes()) {
    ReadPresentPayload(stream, count, array);
  } else if (stream->ReadPastEnd(static_cast<size_t>(std::min<uint64_t>(bytes, SIZE_MAX)))) {
    array->resize(count);
  }
}

template <typename Array, typename Stream>
[[gnu::noinline]] void ReadArray(Stream* stream, EncodableValue* value) {
  using Element = typename Array::value_type;
  const size_t count = ReadSizeField(stream);
  // Typed lists align even when empty; strings and byte lists never do.
  if (sizeof(Element) > 1) stream->ReadAlignment(sizeof(Element));
  ReadArrayPayload(stream, count, &value->emplace<Array>());
}

// Reads the tag of a map entry's value; false when the stream has stopped.
template <typename Stream>
bool ReadElementType(Stream* stream, uint8_t* type) {
  if (stream->RemainingBytes() > 0) {
    *type = stream->ReadByte();
    return true;
  }
  *type = kNull;  // what a failed read of the tag yields
  return stream->ReadPastEnd(1);
}

// One decode's reader: its serializer and stream. Values are built in place, in the null value
// they replace, so that none is moved on its way into a list (map entries are moved once, into
// their nodes). List elements and map entries are read through the serializer's virtual
// ReadValueOfType, or directly when the serializer is exactly StandardCodecSerializer: the
// virtual call would land here again, so making it costs a dispatch and a stream type check per
// element and changes nothing.
template <typename Stream>
struct Decoder {
  Decoder(const StandardCodecSerializer& serializer, Stream* stream)
      : serializer(serializer),
        stream(stream),
        direct(IsExactly<StandardCodecSerializer>(serializer)) {}

  // Decodes the value that the tag `type` starts into the null `value`.
  void ReadElement(uint8_t type, EncodableValue* value) const;

  const StandardCodecSerializer& serializer;
  Stream* const stream;
  const bool direct;
};

// Once the input has ended, every element still announced reads a tag that is not there: one
// failed read and a null each, while the reader's allowance lasts. Those are played out in one
// step; a null tag reads nothing more, whatever the serializer, as a subclass's own tags lie
// outside the standard ones.

template <typename Stream>
void ReadList(const Decoder<Stream>& decoder, EncodableValue* value) {
  Stream* stream = decoder.stream;
  const size_t count = ReadSizeField(stream);
  EncodableList& list = value->emplace<EncodableList>();
  // Each element takes at least one byte, so this reserves no more than the input holds.
  list.reserve(std::min(count, stream->RemainingBytes()));
  size_t read = 0;
  for (; read < count && stream->RemainingBytes() > 0; ++read) {
    decoder.ReadElement(stream->ReadByte(), &list.emplace_back());
  }
  if (read < count) list.resize(list.size() + stream->ReadPastEndRepeatedly(count - read));
}

template <typename Stream>
void ReadMap(const Decoder<Stream>& decoder, EncodableValue* value) {
  Stream* stream = decoder.stream;
  const size_t count = ReadSizeField(stream);
  EncodableMap& map = value->emplace<EncodableMap>();
  size_t read = 0;
  for (; read < count && stream->RemainingBytes() > 0; ++read) {
    EncodableValue key;
    decoder.ReadElement(stream->ReadByte(), &key);
    uint8_t type;
    if (!ReadElementType(stream, &type)) return;
    EncodableValue entry;
    decoder.ReadElement(type, &entry);
    // Keys arrive in ascending order, so the end is the right hint. A repeated key keeps its
    // first value.
    map.emplace_hint(map.end(), std::move(key), std::move(entry));
  }
  if (read == count) return;
  // Each missing entry is a missing key tag and a missing value tag: the pair (null, null), kept
  // once, when at least one entry was played out whole.
  const size_t missing_tags = 2 * std::min(count - read, SIZE_MAX / 2);
  if (stream->ReadPastEndRepeatedly(missing_tags) >= 2) {
    map.emplace(EncodableValue(), EncodableValue());
  }
}

// Nesting depth of the decode running on this thread. Kept per thread rather than per stream
// because a subclass's ReadValueOfType recurses through ReadValue with only the stream in hand.
thread_local int nesting_depth = 0;

// Counts one level of nesting for as long as it lives.
class NestingLevel {
 public:
  NestingLevel() { ++nesting_depth; }
  ~NestingLevel() { --nesting_depth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

  bool TooDeep() const { return nesting_depth > StandardCodecSerializer::kMaxNestingDepth; }
};

void RejectTooDeep(ByteStreamReader* stream) {
  WriteErrorLine("Nesting deeper than " +
                 std::to_string(StandardCodecSerializer::kMaxNestingDepth) +
                 " in StandardCodecSerializer::ReadValueOfType");
  stream->Stop();
}

template <typename Stream>
[[gnu::noinline]] void ReadContainer(const Decoder<Stream>& decoder, uint8_t type,
                                     EncodableValue* value) {
  NestingLevel level;
  if (level.TooDeep()) {
    RejectTooDeep(decoder.stream);
  } else if (type == kList) {
    ReadList(decoder, value);
  } else {
    ReadMap(decoder, value);
  }
}

[[gnu::noinline]] void RejectUnknownType(uint8_t type) {
  WriteErrorLine("Unknown type in StandardCodecSerializer::ReadValueOfType: " +
                 std::to_string(static_cast<int>(type)));
}

// Decodes the payload of tag `type` into the null `value`. Strings, typed lists and containers
// are read out of line, so that this dispatch, which runs once per value, stays small.
template <typename Stream>
void ReadPayload(const Decoder<Stream>& decoder, uint8_t type, EncodableValue* value) {
  Stream* stream = decoder.stream;
  switch (type) {
    case kNull:
      return;
    case kTrue:
      value->emplace<bool>(true);
      return;
    case kFalse:
      value->emplace<bool>(false);
      return;
    case kInt32:
      value->emplace<int32_t>(stream->ReadInt32());
      return;
    case kInt64:
      value->emplace<int64_t>(stream->ReadInt64());
      return;
    case kFloat64:
      stream->ReadAlignment(8);
      value->emplace<double>(stream->ReadDouble());
      return;
    case kLargeInt:
    case kString:
      return ReadArray<std::string>(stream, value);
    case kUInt8List:
      return ReadArray<std::vector<uint8_t>>(stream, value);
    case kInt32List:
      return ReadArray<std::vector<int32_t>>(stream, value);
    case kInt64List:
      return ReadArray<std::vector<int64_t>>(stream, value);
    case kFloat64List:
      return ReadArray<std::vector<double>>(stream, value);
    case kFloat32List:
      return ReadArray<std::vector<float>>(stream, value);
    case kList:
    case kMap:
      return ReadContainer(decoder, type, value);
    default:
      return RejectUnknownType(type);
  }
}

template <typename Stream>
void Decoder<Stream>::ReadElement(uint8_t type, EncodableValue* value) const {
  if (direct) {
    ReadPayload(*this, type, value);
  } else {
    *value = serializer.ReadValueOfType(type, stream);
  }
}

}  // namespace

StandardCodecSerializer::StandardCodecSerializer() = default;

StandardCodecSerializer::~StandardCodecSerializer() = default;

const StandardCodecSerializer& StandardCodecSerializer::GetInstance() {
  static const StandardCodecSerializer instance;
  return instance;
}

void StandardCodecSerializer::WriteValue(const EncodableValue& value,
                                         ByteStreamWriter* stream) const {
  const auto& variant = static_cast<const EncodableValue::Variant&>(value);
  if (auto* buffer = ExactStream<ByteBufferStreamWriter>(stream)) {
    std::visit(ValueWriter<ByteBufferStreamWriter>(*this, buffer), variant);
  } else {
    std::visit(ValueWriter<ByteStreamWriter>(*this, stream), variant);
  }
}

EncodableValue StandardCodecSerializer::ReadValueOfType(uint8_t type,
                                                        ByteStreamReader* stream) const {
  EncodableValue value;
  if (auto* buffer = ExactStream<ByteBufferStreamReader>(stream)) {
    ReadPayload(Decoder<ByteBufferStreamReader>(*this, buffer), type, &value);
  } else {
    ReadPayload(Decoder<ByteStreamReader>(*this, stream), type, &value);
  }
  return value;
}

EncodableValue StandardCodecSerializer::ReadValue(ByteStreamReader* stream) const {
  NestingLevel level;
  if (level.TooDeep()) {
    RejectTooDeep(stream);
    return EncodableValue();
  }
  const uint8_t type = stream->ReadByte();
  return ReadValueOfType(type, stream);
}

size_t StandardCodecSerializer::ReadSize(ByteStreamReader* stream) const {
  return ReadSizeField(stream);
}

void StandardCodecSerializer::WriteSize(size_t size, ByteStreamWriter* stream) const {
  WriteSizeField(size, stream);
}

}  // namespace flutter
