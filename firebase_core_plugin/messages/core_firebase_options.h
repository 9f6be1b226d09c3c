// CoreFirebaseOptions: the options of one Firebase app as they travel on the plugin's channels.
//
// On the wire the record is a list of exactly fourteen values; a field's position in that list is
// its identity, shared with the application's code. Positions 0 to 3 are required strings
// (possibly empty); positions 4 to 13 are optional strings, null when absent. The record owns all
// its strings and copies deeply. It is a plain value: no locking, any thread.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_CORE_FIREBASE_OPTIONS_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_CORE_FIREBASE_OPTIONS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "client_wrapper/codec/encodable_value.h"

namespace firebase_core_windows {

class CoreFirebaseOptions {
 public:
  // Length of the record's list on the wire.
  static constexpr size_t kFieldCount = 14;

  // The four required fields; every optional field starts absent.
  CoreFirebaseOptions(std::string_view api_key, std::string_view app_id,
                      std::string_view messaging_sender_id, std::string_view project_id);

  const std::string& api_key() const { return required_[kApiKey]; }
  void set_api_key(std::string_view value) { required_[kApiKey] = value; }
  const std::string& app_id() const { return required_[kAppId]; }
  void set_app_id(std::string_view value) { required_[kAppId] = value; }
  const std::string& messaging_sender_id() const { return required_[kMessagingSenderId]; }
  void set_messaging_sender_id(std::string_view value) { required_[kMessagingSenderId] = value; }
  const std::string& project_id() const { return required_[kProjectId]; }
  void set_project_id(std::string_view value) { required_[kProjectId] = value; }

  // Optional fields: the getter yields null when the field is absent; the pointer setter makes
  // the field absent when given null.
  const std::string* extra_option_4() const { return Get(kExtraOption4); }
  void set_extra_option_4(const std::string_view* value) { Set(kExtraOption4, value); }
  void set_extra_option_4(std::string_view value) { Set(kExtraOption4, &value); }
  const std::string* database_url() const { return Get(kDatabaseUrl); }
  void set_database_url(const std::string_view* value) { Set(kDatabaseUrl, value); }
  void set_database_url(std::string_view value) { Set(kDatabaseUrl, &value); }
  const std::string* storage_bucket() const { return Get(kStorageBucket); }
  void set_storage_bucket(const std::string_view* value) { Set(kStorageBucket, value); }
  void set_storage_bucket(std::string_view value) { Set(kStorageBucket, &value); }
  const std::string* extra_option_7() const { return Get(kExtraOption7); }
  void set_extra_option_7(const std::string_view* value) { Set(kExtraOption7, value); }
  void set_extra_option_7(std::string_view value) { Set(kExtraOption7, &value); }
  const std::string* tracking_id() const { return Get(kTrackingId); }
  void set_tracking_id(const std::string_view* value) { Set(kTrackingId, value); }
  void set_tracking_id(std::string_view value) { Set(kTrackingId, &value); }
  const std::string* extra_option_9() const { return Get(kExtraOption9); }
  void set_extra_option_9(const std::string_view* value) { Set(kExtraOption9, value); }
  void set_extra_option_9(std::string_view value) { Set(kExtraOption9, &value); }
  const std::string* extra_option_10() const { return Get(kExtraOption10); }
  void set_extra_option_10(const std::string_view* value) { Set(kExtraOption10, value); }
  void set_extra_option_10(std::string_view value) { Set(kExtraOption10, &value); }
  const std::string* extra_option_11() const { return Get(kExtraOption11); }
  void set_extra_option_11(const std::string_view* value) { Set(kExtraOption11, value); }
  void set_extra_option_11(std::string_view value) { Set(kExtraOption11, &value); }
  const std::string* extra_option_12() const { return Get(kExtraOption12); }
  void set_extra_option_12(const std::string_view* value) { Set(kExtraOption12, value); }
  void set_extra_option_12(std::string_view value) { Set(kExtraOption12, &value); }
  const std::string* extra_option_13() const { return Get(kExtraOption13); }
  void set_extra_option_13(const std::string_view* value) { Set(kExtraOption13, value); }
  void set_extra_option_13(std::string_view value) { Set(kExtraOption13, &value); }

  // The fourteen fields in wire order; absent optional fields are null values.
  flutter::EncodableList ToEncodableList() const;

  // Builds the record from its wire list. Throws BadVariantAccess (checked_access.h) when a
  // required element is not a string, an optional element is neither null nor a string, or the
  // list has fewer than fourteen elements. Elements after the fourteenth are ignored.
  static CoreFirebaseOptions FromEncodableList(const flutter::EncodableList& list);

 private:
  enum RequiredField : size_t { kApiKey, kAppId, kMessagingSenderId, kProjectId, kRequiredCount };
  // Wire position minus kRequiredCount.
  enum OptionalField : size_t {
    kExtraOption4,
    kDatabaseUrl,
    kStorageBucket,
    kExtraOption7,
    kTrackingId,
    kExtraOption9,
    kExtraOption10,
    kExtraOption11,
    kExtraOption12,
    kExtraOption13,
    kOptionalCount
  };
  static_assert(kRequiredCount + kOptionalCount == kFieldCount);

  const std::string* Get(OptionalField field) const;
  void Set(OptionalField field, const std::string_view* value);

  std::array<std::string, kRequiredCount> required_;
  std::array<std::optional<std::string>, kOptionalCount> optional_;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_CORE_FIREBASE_OPTIONS_H_
