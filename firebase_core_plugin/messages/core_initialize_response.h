// CoreInitializeResponse: the description of one initialised Firebase app, as the plugin reports
// it on its channels.
//
// On the wire the record is a list of exactly four values: the name (string), the options (a
// custom value holding a CoreFirebaseOptions, written under its own tag), the automatic data
// collection flag (bool, null when absent) and the plugin constants (map). The response owns its
// options record as a separate allocation, never null, and copies it deeply, in a move as well:
// a moved-from response still holds its options. Its name is its own, or borrowed
// (BorrowingName) from bytes that outlive it, such as an app's own name. A plain value: no
// locking, any thread.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_CORE_INITIALIZE_RESPONSE_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_CORE_INITIALIZE_RESPONSE_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client_wrapper/codec/encodable_value.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"

namespace firebase_core_windows {

class CoreInitializeResponse {
 public:
  // Length of the record's list on the wire.
  static constexpr size_t kFieldCount = 4;

  // The data collection flag starts absent.
  CoreInitializeResponse(std::string name, const CoreFirebaseOptions& options,
                         const flutter::EncodableMap& plugin_constants);

  // The same, named with the bytes of `name`, which are not copied: they must stay valid and
  // unchanged while this response, or one it is moved into, lives. An app's name, which lives
  // until the process ends, so that a large one is not held twice.
  static CoreInitializeResponse BorrowingName(std::string_view name,
                                              const CoreFirebaseOptions& options,
                                              const flutter::EncodableMap& plugin_constants);

  // Copies are deep, and own their name. Moves hand over the name (borrowed or not) and the
  // constants and copy the options, so that no response is ever left without options; they
  // allocate, and so may throw.
  CoreInitializeResponse(const CoreInitializeResponse& other);
  CoreInitializeResponse& operator=(const CoreInitializeResponse& other);
  CoreInitializeResponse(CoreInitializeResponse&& other);
  CoreInitializeResponse& operator=(CoreInitializeResponse&& other);
  ~CoreInitializeResponse();

  std::string_view name() const { return borrowed_name_ ? *borrowed_name_ : name_; }
  // The response owns the name from then on.
  void set_name(std::string_view value);

  const CoreFirebaseOptions& options() const { return *options_; }
  void set_options(const CoreFirebaseOptions& value);

  // Null when absent; the pointer setter makes the flag absent when given null.
  const bool* is_automatic_data_collection_enabled() const;
  void set_is_automatic_data_collection_enabled(const bool* value);
  void set_is_automatic_data_collection_enabled(bool value);

  const flutter::EncodableMap& plugin_constants() const { return plugin_constants_; }
  void set_plugin_constants(const flutter::EncodableMap& value) { plugin_constants_ = value; }

  // The four fields in wire order; the options element is a custom value holding a copy.
  flutter::EncodableList ToEncodableList() const;
  // The same without the first field, the name: for a writer that writes the name, which may be
  // large, from the record itself.
  flutter::EncodableList FieldsAfterName() const;

  // Builds the record from its wire list. Throws BadVariantAccess (checked_access.h) when an
  // element is of the wrong kind or the list has fewer than four elements, and
  // flutter::BadCustomValueCast when the options element is a custom value holding another type.
  // Elements after the fourth are ignored.
  static CoreInitializeResponse FromEncodableList(const flutter::EncodableList& list);

 private:
  enum Field : size_t { kName, kOptions, kIsAutomaticDataCollectionEnabled, kPluginConstants };

  std::string name_;
  // The name when borrowed; name_ is then empty.
  std::optional<std::string_view> borrowed_name_;
  // Never null.
  std::unique_ptr<CoreFirebaseOptions> options_;
  std::optional<bool> is_automatic_data_collection_enabled_;
  flutter::EncodableMap plugin_constants_;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_CORE_INITIALIZE_RESPONSE_H_
