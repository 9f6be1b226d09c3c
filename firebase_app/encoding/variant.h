// The app core's dynamically typed value: null, 64-bit integer, double, boolean, string, byte
// blob, list of variants or ordered map from variant to variant.
//
// Ownership: a variant owns its owned strings ("MutableString", "SmallString"), lists, maps and
// owned blobs, and frees them when cleared, reassigned or destroyed. Borrowed strings
// ("StaticString") and borrowed blobs ("StaticBlob") are never freed; their bytes must outlive
// every variant that points to them, copies included.
//
// Threads: a variant takes no lock. A variant and everything it owns are used by one thread at a
// time.
//
// Failure: asking for a kind that the variant does not hold is reported as an assertion through
// the logging module (the default log sink then ends the process). If the process goes on, the
// accessor returns the empty value of the kind asked for.
#ifndef FIREBASE_APP_ENCODING_VARIANT_H_
#define FIREBASE_APP_ENCODING_VARIANT_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace firebase {

class Variant {
 public:
  // The stored kind. The values are stable: they index the kind names of TypeName.
  enum InternalType : int32_t {
    kInternalTypeNull = 0,
    kInternalTypeInt64 = 1,
    kInternalTypeDouble = 2,
    kInternalTypeBool = 3,
    kInternalTypeStaticString = 4,
    kInternalTypeMutableString = 5,
    kInternalTypeVector = 6,
    kInternalTypeMap = 7,
    kInternalTypeStaticBlob = 8,
    kInternalTypeMutableBlob = 9,
    kInternalTypeSmallString = 10,
  };

  // Owned strings shorter than this many bytes are kept inline ("SmallString"), longer ones on the
  // heap ("MutableString").
  static constexpr size_t kSmallStringCapacity = 16;

  Variant() = default;
  // Any integer type but bool is held as "Int64" (unsigned values above its range wrap).
  template <typename T, typename = std::enable_if_t<std::is_integral<T>::value &&
                                                    !std::is_same<T, bool>::value>>
  Variant(T value) : type_(kInternalTypeInt64) {  // NOLINT(runtime/explicit)
    value_.int64_value = static_cast<int64_t>(value);
  }
  Variant(double value);  // NOLINT(runtime/explicit)
  Variant(bool value);    // NOLINT(runtime/explicit)
  // Borrows `text` ("StaticString"); a null pointer reads as the empty string.
  Variant(const char* text);  // NOLINT(runtime/explicit)
  // Owns a copy of `text`, inline or on the heap by the small-string rule.
  Variant(std::string text);                // NOLINT(runtime/explicit)
  Variant(std::vector<Variant> list);       // NOLINT(runtime/explicit)
  Variant(std::map<Variant, Variant> map);  // NOLINT(runtime/explicit)

  // Blobs. `data` must point to `size` bytes; a null `data` makes an empty blob.
  static Variant FromStaticBlob(const void* data, size_t size);   // borrows the bytes
  static Variant FromMutableBlob(const void* data, size_t size);  // copies the bytes

  Variant(const Variant& other);
  Variant& operator=(const Variant& other);
  // The source is left "Null".
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  InternalType type() const { return type_; }
  bool is_string() const;
  bool is_blob() const;
  // The name of a kind as messages show it ("Null", "Int64", ...).
  static const char* TypeName(InternalType type);

  // Releases what the variant owns and sets the empty value of `type`. An owned string, list or
  // map of the same kind is emptied and kept rather than freed and made again.
  void Clear(InternalType type = kInternalTypeNull);

  int64_t int64_value() const;
  double double_value() const;
  bool bool_value() const;
  // Any string kind, as NUL-terminated text (an owned string reads up to its first NUL).
  const char* string_value() const;
  // After an assertion report the non-const forms first turn the variant into an empty list or
  // map, so the reference returned is always the variant's own.
  std::vector<Variant>& vector();
  const std::vector<Variant>& vector() const;
  std::map<Variant, Variant>& map();
  const std::map<Variant, Variant>& map() const;
  // Either blob kind.
  const uint8_t* blob_data() const;
  size_t blob_size() const;

  // A string variant made from this one: decimal text of an integer, "%.16f" text of a double
  // (at most 63 characters), "true"/"false" for a boolean, a copy of a string, and the empty
  // string for every other kind.
  Variant AsString() const;

  friend bool operator==(const Variant& a, const Variant& b);
  friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
  // Kinds order null, integer, double, boolean, string, list, map, blob; values of the same rank
  // compare by value (strings and blobs as unsigned bytes, lists and maps lexicographically).
  friend bool operator<(const Variant& a, const Variant& b);

 private:
  struct Blob {
    const uint8_t* data;
    size_t size;
  };
  // The 16-byte value area; `type_` says which member is live.
  union Value {
    int64_t int64_value;
    double double_value;
    bool bool_value;
    const char* static_string;
    std::string* mutable_string;
    std::vector<Variant>* vector;
    std::map<Variant, Variant>* map;
    Blob blob;  // for "MutableBlob", `data` was allocated with new[] and is owned
    char small_string[kSmallStringCapacity];
  };

  // Stores `text` as an owned string by the small-string rule; the variant must hold nothing.
  void SetOwnedString(std::string text);
  // Frees what the variant owns and leaves it "Null".
  void Release();
  // Takes over `other`'s contents, leaving it "Null"; the variant must hold nothing.
  void TakeFrom(Variant& other);
  // Deep copy of `other`; the variant must hold nothing.
  void CopyFrom(const Variant& other);

  // Each logs the assertion report and returns false when the variant is of another kind.
  bool CheckType(InternalType type) const;
  bool CheckString() const;
  bool CheckBlob() const;

  InternalType type_ = kInternalTypeNull;
  Value value_{};
};

static_assert(sizeof(Variant) <= 24, "a variant is its kind and a 16-byte value area");

}  // namespace firebase

#endif  // FIREBASE_APP_ENCODING_VARIANT_H_
