// Checked access to the values of a channel message.
//
// Taking a message apart can fail in three ways: a value of the wrong kind, a custom value that
// holds a record of the wrong type, and a list position that does not exist. Each raises its own
// exception type, derived from the standard one for that fault, whose text is fixed so that an
// error reply reads the same whichever standard library built the program. The custom value
// raises flutter::BadCustomValueCast ("Bad any_cast") itself. Nothing here
// allocates or keeps state; every function may be called from any thread.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_CHECKED_ACCESS_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_CHECKED_ACCESS_H_

#include <cstddef>
#include <stdexcept>
#include <variant>

#include "client_wrapper/codec/encodable_value.h"

namespace firebase_core_windows {

// A value is not of the kind asked for. Text: "bad variant access".
class BadVariantAccess : public std::bad_variant_access {
 public:
  const char* what() const noexcept override;
};

// A list position past the end of the list. Text: "invalid vector subscript".
class InvalidVectorSubscript : public std::out_of_range {
 public:
  InvalidVectorSubscript();
};

// The `T` alternative held by `value`; throws BadVariantAccess when it holds another one.
template <typename T>
const T& GetOrThrow(const flutter::EncodableValue& value) {
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw BadVariantAccess();
}
template <typename T>
T& GetOrThrow(flutter::EncodableValue& value) {
  return const_cast<T&>(GetOrThrow<T>(static_cast<const flutter::EncodableValue&>(value)));
}

// The element at `position`; throws InvalidVectorSubscript when the list is shorter.
const flutter::EncodableValue& ElementAt(const flutter::EncodableList& list, size_t position);
inline flutter::EncodableValue& ElementAt(flutter::EncodableList& list, size_t position) {
  return const_cast<flutter::EncodableValue&>(
      ElementAt(static_cast<const flutter::EncodableList&>(list), position));
}

// The `T` held by the custom value in `value`; throws BadVariantAccess when `value` is not a
// custom value and flutter::BadCustomValueCast when it holds another type.
template <typename T>
const T& CustomValueAs(const flutter::EncodableValue& value) {
  return GetOrThrow<flutter::CustomEncodableValue>(value).Get<T>();
}

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_CHECKED_ACCESS_H_
