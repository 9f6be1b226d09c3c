#include "firebase_app/encoding/variant.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "firebase_app/base/log.h"

namespace firebase {
namespace {

constexpr const char* kTypeNames[] = {
    "Null",   "Int64", "Double",     "Bool",        "StaticString", "MutableString",
    "Vector", "Map",   "StaticBlob", "MutableBlob", "SmallString",
};

// The rank of a kind in the ordering; the string kinds and the blob kinds share one rank each.
int OrderRank(Variant::InternalType type) {
  switch (type) {
    // The rank has to be fixed here because SmallString has the value 10: by raw value an inline
    // "ab" would sort after blobs, and away from a borrowed "ab" that it equals.
    case Variant::kInternalTypeStaticString:
    case Variant::kInternalTypeMutableString:
    case Variant::kInternalTypeSmallString:
      return 4;
    case Variant::kInternalTypeVector:
      return 6;
    case Variant::kInternalTypeMap:
      return 7;
    case Variant::kInternalTypeStaticBlob:
    case Variant::kInternalTypeMutableBlob:
      return 8;
    default:
      return static_cast<int>(type);  // Null 0, Int64 1, Double 2, Bool 3
  }
}

// Three-way comparison of blob bytes: by count first, then as unsigned bytes.
int CompareBlobs(const uint8_t* a, size_t a_size, const uint8_t* b, size_t b_size) {
  // The count outranks the content: the single byte 80 sorts before the two bytes 01 FF.
  if (a_size != b_size) return a_size < b_size ? -1 : 1;
  // Two empty blobs may hold null pointers, which memcmp must not be given, so they are settled
  // here.
  if (a_size == 0 || a == b) return 0;
  return std::memcmp(a, b, a_size);
}

// The first unequal pair decides through `element_less`; if there is none, a sequence is less only
// when it is a proper prefix of the other. So {1} is less than {1, 1}, while {2} against {1, 1}
// stops at 2 < 1 and is not.
template <typename Sequence, typename LessThan>
bool LexicographicLess(const Sequence& a, const Sequence& b, LessThan element_less) {
  auto a_it = a.begin();
  auto b_it = b.begin();
  for (; a_it != a.end() && b_it != b.end(); ++a_it, ++b_it) {
    if (!(*a_it == *b_it)) return element_less(*a_it, *b_it);
  }
  return a_it == a.end() && b_it != b.end();
}

}  // namespace

Variant::Variant(double value) : type_(kInternalTypeDouble) { value_.double_value = value; }

Variant::Variant(bool value) : type_(kInternalTypeBool) { value_.bool_value = value; }

Variant::Variant(const char* text) : type_(kInternalTypeStaticString) {
  value_.static_string = text != nullptr ? text : "";
}

Variant::Variant(std::string text) { SetOwnedString(std::move(text)); }

Variant::Variant(std::vector<Variant> list) : type_(kInternalTypeVector) {
  value_.vector = new std::vector<Variant>(std::move(list));
}

Variant::Variant(std::map<Variant, Variant> map) : type_(kInternalTypeMap) {
  value_.map = new std::map<Variant, Variant>(std::move(map));
}

Variant Variant::FromStaticBlob(const void* data, size_t size) {
  Variant variant;
  variant.Clear(kInternalTypeStaticBlob);
  if (data != nullptr) variant.value_.blob = Blob{static_cast<const uint8_t*>(data), size};
  return variant;
}

Variant Variant::FromMutableBlob(const void* data, size_t size) {
  Variant variant;
  variant.Clear(kInternalTypeMutableBlob);
  if (data != nullptr && size > 0) {
    uint8_t* copy = new uint8_t[size];
    std::memcpy(copy, data, size);
    variant.value_.blob = Blob{copy, size};
  }
  return variant;
}

Variant::Variant(const Variant& other) { CopyFrom(other); }

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    // Copy before releasing: `other` may live inside this variant's list or map.
    Variant copy(other);
    // An exception from the copy above would have left this variant as it was; Release then makes
    // it empty, as TakeFrom requires.
    Release();
    TakeFrom(copy);
  }
  return *this;
}

Variant::Variant(Variant&& other) noexcept { TakeFrom(other); }

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    // Detach before releasing: `other` may live inside this variant's list or map.
    Variant taken;
    taken.TakeFrom(other);
    // If `other` sat in this variant's list or map, it is destroyed here as an empty Null and must
    // not be touched afterwards; its contents are in `taken`.
    Release();
    TakeFrom(taken);
  }
  return *this;
}

Variant::~Variant() { Release(); }

bool Variant::is_string() const {
  return type_ == kInternalTypeStaticString || type_ == kInternalTypeMutableString ||
         type_ == kInternalTypeSmallString;
}

bool Variant::is_blob() const {
  return type_ == kInternalTypeStaticBlob || type_ == kInternalTypeMutableBlob;
}

const char* Variant::TypeName(InternalType type) {
  const auto index = static_cast<size_t>(type);
  return index < sizeof(kTypeNames) / sizeof(kTypeNames[0]) ? kTypeNames[index] : "Unknown";
}

void Variant::Clear(InternalType type) {
  if (type == type_) {
    switch (type_) {
      case kInternalTypeMutableString:
        value_.mutable_string->clear();
        return;
      case kInternalTypeVector:
        for (Variant& element : *value_.vector) element.Clear();
        value_.vector->clear();
        return;
      case kInternalTypeMap:
        value_.map->clear();
        return;
      default:
        break;
    }
  }
  Release();
  type_ = type;
  switch (type_) {
    case kInternalTypeStaticString:
      value_.static_string = "";
      break;
    case kInternalTypeMutableString:
      value_.mutable_string = new std::string();
      break;
    case kInternalTypeVector:
      value_.vector = new std::vector<Variant>();
      break;
    case kInternalTypeMap:
      value_.map = new std::map<Variant, Variant>();
      break;
    case kInternalTypeSmallString:
      value_.small_string[0] = '\0';
      break;
    case kInternalTypeStaticBlob:
    case kInternalTypeMutableBlob:
      // Set in full: Release's value-initialisation zeroes only the union's first member, which
      // leaves the count's bytes as they were (clang at -O2 keeps them).
      value_.blob = Blob{nullptr, 0};
      break;
    default:
      break;  // numbers zero
  }
}

void Variant::SetOwnedString(std::string text) {
  // The terminating NUL needs a byte too, hence the strict comparison: 15 characters and the NUL
  // fill the 16 inline bytes, 16 characters go to the heap.
  if (text.size() < kSmallStringCapacity) {
    type_ = kInternalTypeSmallString;
    std::memcpy(value_.small_string, text.c_str(), text.size() + 1);
  } else {
    type_ = kInternalTypeMutableString;
    value_.mutable_string = new std::string(std::move(text));
  }
}

void Variant::Release() {
  // Deleting a list or map runs the destructors of its elements, which free nested contents the
  // same way. Borrowed strings and blobs fall under default and are left alone.
  switch (type_) {
    case kInternalTypeMutableString:
      delete value_.mutable_string;
      break;
    case kInternalTypeVector:
      delete value_.vector;
      break;
    case kInternalTypeMap:
      delete value_.map;
      break;
    case kInternalTypeMutableBlob:
      delete[] value_.blob.data;
      break;
    default:
      break;
  }
  type_ = kInternalTypeNull;
  value_ = Value{};
}

void Variant::TakeFrom(Variant& other) {
  type_ = other.type_;
  // Only the bits move, so for a moment both variants hold the same pointer; resetting `other`
  // leaves one owner and prevents a double delete.
  value_ = other.value_;
  other.type_ = kInternalTypeNull;
  other.value_ = Value{};
}

void Variant::CopyFrom(const Variant& other) {
  switch (other.type_) {
    case kInternalTypeMutableString:
      // Going through c_str() stops at the first NUL, and the kind is chosen anew from the shorter
      // length: a 26-character heap string whose sixth character is NUL is copied as a 5-character
      // inline one.
      SetOwnedString(other.value_.mutable_string->c_str());
      break;
    case kInternalTypeVector:
      type_ = other.type_;
      value_.vector = new std::vector<Variant>(*other.value_.vector);
      break;
    case kInternalTypeMap:
      type_ = other.type_;
      value_.map = new std::map<Variant, Variant>(*other.value_.map);
      break;
    case kInternalTypeMutableBlob:
      *this = FromMutableBlob(other.value_.blob.data, other.value_.blob.size);
      break;
    default:
      // Numbers, inline text and borrowed pointers copy as they are.
      type_ = other.type_;
      value_ = other.value_;
      break;
  }
}

bool Variant::CheckType(InternalType type) const {
  if (type_ == type) return true;
  LogError("this->type_ == static_cast<InternalType>(type)");
  LogAssert("Expected Variant to be of type %s, but it was of type %s.", TypeName(type),
            TypeName(type_));
  return false;
}

bool Variant::CheckString() const {
  if (is_string()) return true;
  LogError("is_string()");
  LogAssert("Expected Variant to be a String, but it was of type %s.", TypeName(type_));
  return false;
}

bool Variant::CheckBlob() const {
  if (is_blob()) return true;
  LogError("is_blob()");
  LogAssert("Expected Variant to be a Blob, but it was of type %s.", TypeName(type_));
  return false;
}

int64_t Variant::int64_value() const {
  return CheckType(kInternalTypeInt64) ? value_.int64_value : 0;
}

double Variant::double_value() const {
  return CheckType(kInternalTypeDouble) ? value_.double_value : 0.0;
}

bool Variant::bool_value() const { return CheckType(kInternalTypeBool) && value_.bool_value; }

const char* Variant::string_value() const {
  if (!CheckString()) return "";
  switch (type_) {
    case kInternalTypeMutableString:
      return value_.mutable_string->c_str();
    // This pointer leads into the variant itself, so it is good only while the variant stays in
    // place and unchanged.
    case kInternalTypeSmallString:
      return value_.small_string;
    default:
      return value_.static_string;
  }
}

std::vector<Variant>& Variant::vector() {
  // A mismatch discards the old contents; Clear allocates the list that the dereference below
  // needs.
  if (!CheckType(kInternalTypeVector)) Clear(kInternalTypeVector);
  return *value_.vector;
}

const std::vector<Variant>& Variant::vector() const {
  static const std::vector<Variant> kEmpty;
  return CheckType(kInternalTypeVector) ? *value_.vector : kEmpty;
}

std::map<Variant, Variant>& Variant::map() {
  if (!CheckType(kInternalTypeMap)) Clear(kInternalTypeMap);
  return *value_.map;
}

const std::map<Variant, Variant>& Variant::map() const {
  static const std::map<Variant, Variant> kEmpty;
  return CheckType(kInternalTypeMap) ? *value_.map : kEmpty;
}

const uint8_t* Variant::blob_data() const { return CheckBlob() ? value_.blob.data : nullptr; }

size_t Variant::blob_size() const { return CheckBlob() ? value_.blob.size : 0; }

Variant Variant::AsString() const {
  switch (type_) {
    case kInternalTypeInt64: {
      // The longest integer text has 20 characters (the minimum value with its sign). to_chars
      // writes no NUL, so the end pointer gives the length.
      char text[24];
      const auto end = std::to_chars(text, text + sizeof(text), value_.int64_value).ptr;
      return Variant(std::string(text, end));
    }
    case kInternalTypeDouble: {
      // Fixed notation with 16 decimals, cut to 63 characters (the largest doubles need ~330).
      char text[400];
      const auto end = std::to_chars(text, text + sizeof(text), value_.double_value,
                                     std::chars_format::fixed, 16)
                           .ptr;
      constexpr size_t kMaxDoubleText = 63;
      return Variant(std::string(text, std::min<size_t>(end - text, kMaxDoubleText)));
    }
    case kInternalTypeBool:
      return Variant(value_.bool_value ? "true" : "false");
    case kInternalTypeStaticString:
    case kInternalTypeMutableString:
    case kInternalTypeSmallString:
      return *this;
    default:
      return Variant("");
  }
}

bool operator==(const Variant& a, const Variant& b) {
  // Both families are settled before the kind comparison, which would call a borrowed and an
  // inline "ab" different.
  if (a.is_string() && b.is_string()) {
    return std::strcmp(a.string_value(), b.string_value()) == 0;
  }
  if (a.is_blob() && b.is_blob()) {
    return CompareBlobs(a.value_.blob.data, a.value_.blob.size, b.value_.blob.data,
                        b.value_.blob.size) == 0;
  }
  if (a.type_ != b.type_) return false;
  // Lists and maps come back to this operator for their elements. Doubles follow the language's
  // rules, so NaN differs even from itself.
  switch (a.type_) {
    case Variant::kInternalTypeNull:
      return true;
    case Variant::kInternalTypeInt64:
      return a.value_.int64_value == b.value_.int64_value;
    case Variant::kInternalTypeDouble:
      return a.value_.double_value == b.value_.double_value;
    case Variant::kInternalTypeBool:
      return a.value_.bool_value == b.value_.bool_value;
    case Variant::kInternalTypeVector:
      return *a.value_.vector == *b.value_.vector;
    case Variant::kInternalTypeMap:
      return *a.value_.map == *b.value_.map;
    default:
      return false;
  }
}

bool operator<(const Variant& a, const Variant& b) {
  const int a_rank = OrderRank(a.type_);
  const int b_rank = OrderRank(b.type_);
  if (a_rank != b_rank) return a_rank < b_rank;
  // Equal ranks mean one family but not one kind, so the string cases read both sides through
  // string_value, which finds the right member for each.
  switch (a.type_) {
    case Variant::kInternalTypeInt64:
      return a.value_.int64_value < b.value_.int64_value;
    case Variant::kInternalTypeDouble:
      return a.value_.double_value < b.value_.double_value;
    case Variant::kInternalTypeBool:
      return a.value_.bool_value < b.value_.bool_value;
    case Variant::kInternalTypeStaticString:
    case Variant::kInternalTypeMutableString:
    case Variant::kInternalTypeSmallString:
      return std::strcmp(a.string_value(), b.string_value()) < 0;
    case Variant::kInternalTypeVector:
      return LexicographicLess(*a.value_.vector, *b.value_.vector,
                               [](const Variant& x, const Variant& y) { return x < y; });
    case Variant::kInternalTypeMap:
      // A value counts only when the keys are equal: {1: "z"} is less than {2: "a"}.
      return LexicographicLess(*a.value_.map, *b.value_.map, [](const auto& x, const auto& y) {
        return x.first == y.first ? x.second < y.second : x.first < y.first;
      });
    case Variant::kInternalTypeStaticBlob:
    case Variant::kInternalTypeMutableBlob:
      return CompareBlobs(a.value_.blob.data, a.value_.blob.size, b.value_.blob.data,
                          b.value_.blob.size) < 0;
    default:
      return false;  // two nulls
  }
}

}  // namespace firebase
