/*
 * Holds an app's options as two arrays, one of required strings and one of optional ones, and
 * converts them to and from the wire list. Array order is wire order, so an optional field's index
 * plus four is its wire position. The named accessors of the optional fields go through Get and
 * Set.
 */
#include "firebase_core_plugin/messages/core_firebase_options.h"

#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {

CoreFirebaseOptions::CoreFirebaseOptions(std::string_view api_key, std::string_view app_id,
                                         std::string_view messaging_sender_id,
                                         std::string_view project_id)
    : required_{std::string(api_key), std::string(app_id), std::string(messaging_sender_id),
                std::string(project_id)} {}

const std::string* CoreFirebaseOptions::Get(OptionalField field) const {
  const std::optional<std::string>& held = optional_[field];
  return held ? &*held : nullptr;
}

// The text is copied before the old one is replaced, so the view may even point into this same
// field.
void CoreFirebaseOptions::Set(OptionalField field, const std::string_view* value) {
  if (value) {
    optional_[field] = std::string(*value);
  } else {
    optional_[field].reset();
  }
}

flutter::EncodableList CoreFirebaseOptions::ToEncodableList() const {
  flutter::EncodableList list;
  list.reserve(kFieldCount);
  for (const std::string& field : required_) list.emplace_back(field);
  for (const std::optional<std::string>& field : optional_) {
    // An absent field still takes its place as a null; leaving it out would shift the later fields
    // to wrong positions.
    list.push_back(field ? flutter::EncodableValue(*field) : flutter::EncodableValue());
  }
  return list;
}

// The length check keeps the unchecked indexing below in range, the highest index being 4 + 9 =
// 13.
CoreFirebaseOptions CoreFirebaseOptions::FromEncodableList(const flutter::EncodableList& list) {
  // A short list is a malformed record, answered like an element of the wrong kind.
  if (list.size() < kFieldCount) throw BadVariantAccess();
  CoreFirebaseOptions options(
      GetOrThrow<std::string>(list[kApiKey]), GetOrThrow<std::string>(list[kAppId]),
      GetOrThrow<std::string>(list[kMessagingSenderId]), GetOrThrow<std::string>(list[kProjectId]));
  for (size_t field = 0; field < kOptionalCount; ++field) {
    const flutter::EncodableValue& element = list[kRequiredCount + field];
    if (element.IsNull()) continue;
    options.optional_[field] = GetOrThrow<std::string>(element);
  }
  return options;
}

}  // namespace firebase_core_windows
