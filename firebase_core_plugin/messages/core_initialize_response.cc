#include "firebase_core_plugin/messages/core_initialize_response.h"

#include <utility>

#include "firebase_core_plugin/messages/checked_access.h"

namespace firebase_core_windows {

CoreInitializeResponse::CoreInitializeResponse(std::string name, const CoreFirebaseOptions& options,
                                               const flutter::EncodableMap& plugin_constants)
    : name_(std::move(name)),
      options_(std::make_unique<CoreFirebaseOptions>(options)),
      plugin_constants_(plugin_constants) {}

CoreInitializeResponse CoreInitializeResponse::BorrowingName(
    std::string_view name, const CoreFirebaseOptions& options,
    const flutter::EncodableMap& plugin_constants) {
  CoreInitializeResponse response(std::string(), options, plugin_constants);
  response.borrowed_name_ = name;
  return response;
}

CoreInitializeResponse::CoreInitializeResponse(const CoreInitializeResponse& other)
    : name_(other.name()),
      options_(std::make_unique<CoreFirebaseOptions>(*other.options_)),
      is_automatic_data_collection_enabled_(other.is_automatic_data_collection_enabled_),
      plugin_constants_(other.plugin_constants_) {}

CoreInitializeResponse& CoreInitializeResponse::operator=(const CoreInitializeResponse& other) {
  if (this != &other) {
    set_name(other.name());
    options_ = std::make_unique<CoreFirebaseOptions>(*other.options_);
    is_automatic_data_collection_enabled_ = other.is_automatic_data_collection_enabled_;
    plugin_constants_ = other.plugin_constants_;
  }
  return *this;
}

CoreInitializeResponse::CoreInitializeResponse(CoreInitializeResponse&& other)
    : name_(std::move(other.name_)),
      borrowed_name_(other.borrowed_name_),
      options_(std::make_unique<CoreFirebaseOptions>(*other.options_)),
      is_automatic_data_collection_enabled_(other.is_automatic_data_collection_enabled_),
      plugin_constants_(std::move(other.plugin_constants_)) {}

CoreInitializeResponse& CoreInitializeResponse::operator=(CoreInitializeResponse&& other) {
  if (this != &other) {
    name_ = std::move(other.name_);
    borrowed_name_ = other.borrowed_name_;
    *options_ = *other.options_;
    is_automatic_data_collection_enabled_ = other.is_automatic_data_collection_enabled_;
    plugin_constants_ = std::move(other.plugin_constants_);
  }
  return *this;
}

CoreInitializeResponse::~CoreInitializeResponse() = default;

void CoreInitializeResponse::set_name(std::string_view value) {
  name_ = value;
  borrowed_name_.reset();
}

// Writes through options_, so unlike assignment this needs a response that has not been moved
// from.
void CoreInitializeResponse::set_options(const CoreFirebaseOptions& value) { *options_ = value; }

const bool* CoreInitializeResponse::is_automatic_data_collection_enabled() const {
  return is_automatic_data_collection_enabled_ ? &*is_automatic_data_collection_enabled_ : nullptr;
}

void CoreInitializeResponse::set_is_automatic_data_collection_enabled(const bool* value) {
  if (value) {
    is_automatic_data_collection_enabled_ = *value;
  } else {
    is_automatic_data_collection_enabled_.reset();
  }
}

void CoreInitializeResponse::set_is_automatic_data_collection_enabled(bool value) {
  is_automatic_data_collection_enabled_ = value;
}

flutter::EncodableList CoreInitializeResponse::ToEncodableList() const {
  flutter::EncodableList list = FieldsAfterName();
  list.insert(list.begin(), flutter::EncodableValue(std::string(name())));
  return list;
}

flutter::EncodableList CoreInitializeResponse::FieldsAfterName() const {
  flutter::EncodableList list;
  // Reserves four places although three are filled here, so that ToEncodableList can insert the
  // name without a reallocation.
  list.reserve(kFieldCount);
  list.emplace_back(flutter::CustomEncodableValue(*options_));
  list.push_back(is_automatic_data_collection_enabled_
                     ? flutter::EncodableValue(*is_automatic_data_collection_enabled_)
                     : flutter::EncodableValue());
  list.emplace_back(plugin_constants_);
  return list;
}

CoreInitializeResponse CoreInitializeResponse::FromEncodableList(
    const flutter::EncodableList& list) {
  // A short list is a malformed record, answered like an element of the wrong kind.
  if (list.size() < kFieldCount) throw BadVariantAccess();
  // The constants are checked first, then the options, the name and the flag. This order decides
  // which exception a list with several faults raises: null constants beside options of a wrong
  // custom type give BadVariantAccess, not BadCustomValueCast.
  const auto& plugin_constants = GetOrThrow<flutter::EncodableMap>(list[kPluginConstants]);
  const auto& options = CustomValueAs<CoreFirebaseOptions>(list[kOptions]);
  CoreInitializeResponse response(GetOrThrow<std::string>(list[kName]), options, plugin_constants);
  const flutter::EncodableValue& flag = list[kIsAutomaticDataCollectionEnabled];
  if (!flag.IsNull()) response.set_is_automatic_data_collection_enabled(GetOrThrow<bool>(flag));
  return response;
}

}  // namespace firebase_core_windows
