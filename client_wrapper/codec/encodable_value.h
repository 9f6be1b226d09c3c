// The value model of platform-channel messages: EncodableValue, a tagged union of fourteen
// alternatives, with the containers EncodableList and EncodableMap and the type-erased
// CustomEncodableValue that codec extensions carry their records in.
//
// Values own their contents: copying a value copies lists and maps deeply; a moved-from value
// stays valid. None of these types locks anything; a value may be used by one thread at a time.
#ifndef CLIENT_WRAPPER_CODEC_ENCODABLE_VALUE_H_
#define CLIENT_WRAPPER_CODEC_ENCODABLE_VALUE_H_

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace flutter {

// Thrown by CustomEncodableValue when the held value is asked for as another type. Its text is
// fixed so that error replies read the same with every standard library.
class BadCustomValueCast : public std::bad_any_cast {
 public:
  const char* what() const noexcept override;
};

// Holds a copy of one value of any copyable type. The value is handed back only as the type it
// was stored with. Two holders are ordered, and equal, by their own addresses: distinct holders
// are never equal, whatever they hold.
class CustomEncodableValue {
 public:
  template <typename T,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, CustomEncodableValue>>>
  explicit CustomEncodableValue(T&& value) : value_(std::forward<T>(value)) {}

  CustomEncodableValue(const CustomEncodableValue&) = default;
  CustomEncodableValue(CustomEncodableValue&&) = default;
  CustomEncodableValue& operator=(const CustomEncodableValue&) = default;
  CustomEncodableValue& operator=(CustomEncodableValue&&) = default;

  // The type of the held value.
  const std::type_info& type() const noexcept { return value_.type(); }

  template <typename T>
  bool Holds() const noexcept {
    return std::any_cast<T>(&value_) != nullptr;
  }

  // The held value, or null when it is not a T.
  template <typename T>
  const T* GetIf() const noexcept {
    return std::any_cast<T>(&value_);
  }
  template <typename T>
  T* GetIf() noexcept {
    return std::any_cast<T>(&value_);
  }

  // The held value; throws BadCustomValueCast when it is not a T.
  template <typename T>
  const T& Get() const {
    const T* held = GetIf<T>();
    if (held == nullptr) throw BadCustomValueCast();
    return *held;
  }
  template <typename T>
  T& Get() {
    T* held = GetIf<T>();
    if (held == nullptr) throw BadCustomValueCast();
    return *held;
  }

  friend bool operator<(const CustomEncodableValue& lhs, const CustomEncodableValue& rhs) {
    return std::less<const CustomEncodableValue*>()(&lhs, &rhs);
  }
  friend bool operator==(const CustomEncodableValue& lhs, const CustomEncodableValue& rhs) {
    return &lhs == &rhs;
  }
  friend bool operator!=(const CustomEncodableValue& lhs, const CustomEncodableValue& rhs) {
    return !(lhs == rhs);
  }

 private:
  std::any value_;
};

class EncodableValue;

// A list of values.
using EncodableList = std::vector<EncodableValue>;
// A map ordered by EncodableValue's ordering.
using EncodableMap = std::map<EncodableValue, EncodableValue>;

namespace internal {
// The alternatives in order; an alternative's position is its index, which orders values and
// selects the wire tag.
using EncodableValueVariant = std::variant<std::monostate,        // 0: null
                                           bool,                  // 1
                                           int32_t,               // 2
                                           int64_t,               // 3
                                           double,                // 4
                                           std::string,           // 5
                                           std::vector<uint8_t>,  // 6
                                           std::vector<int32_t>,  // 7
                                           std::vector<int64_t>,  // 8
                                           std::vector<double>,   // 9
                                           EncodableList,         // 10
                                           EncodableMap,          // 11
                                           CustomEncodableValue,  // 12
                                           std::vector<float>>;   // 13
}  // namespace internal

// The order of two values: negative when `lhs` sorts first, positive when `rhs` does, zero when
// neither does (equal values, or doubles that do not compare, such as NaN). Containers are
// compared element by element with one three-way comparison per pair, so the cost is linear in
// the values' sizes, however deeply they nest; a two-sided test (a < b, then b < a) per level
// would double it with every level of nesting.
int CompareEncodableValues(const EncodableValue& lhs, const EncodableValue& rhs);

// One value of a channel message. It is a std::variant, so std::get, std::get_if,
// std::holds_alternative and std::visit work on it directly. Values are ordered first by
// alternative index, then by content: numbers numerically (false before true), strings bytewise
// with a proper prefix first, lists lexicographically, maps lexicographically over their (key,
// value) pairs, custom values by holder address.
class EncodableValue : public internal::EncodableValueVariant {
 public:
  using Variant = internal::EncodableValueVariant;
  using Variant::Variant;
  using Variant::operator=;

  EncodableValue() = default;
  // A C string is a string value, never a bool.
  EncodableValue(const char* string) : Variant(std::string(string)) {}
  EncodableValue& operator=(const char* string) {
    Variant::operator=(std::string(string));
    return *this;
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(*this); }

  // Ordering through CompareEncodableValues, which looks at each pair of elements once.
  friend bool operator<(const EncodableValue& lhs, const EncodableValue& rhs) {
    return CompareEncodableValues(lhs, rhs) < 0;
  }
  friend bool operator==(const EncodableValue& lhs, const EncodableValue& rhs) {
    return static_cast<const Variant&>(lhs) == static_cast<const Variant&>(rhs);
  }
  friend bool operator!=(const EncodableValue& lhs, const EncodableValue& rhs) {
    return !(lhs == rhs);
  }
};

}  // namespace flutter

#endif  // CLIENT_WRAPPER_CODEC_ENCODABLE_VALUE_H_
