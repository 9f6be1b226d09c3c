/*
 * Copies option values field by field between the channel record and the app core's options, one
 * function per direction. A round trip can lose information: an optional field that is present but
 * empty comes back absent, and tracking_id is copied inward only.
 */
#include "firebase_core_plugin/plugin/options_conversion.h"

#include <string>

namespace firebase_core_windows {

firebase::AppOptions AppOptionsFromRecord(const CoreFirebaseOptions& record) {
  // The setters take NUL-terminated text, so each value ends at its first zero byte.
  firebase::AppOptions options;
  options.set_api_key(record.api_key().c_str());
  options.set_app_id(record.app_id().c_str());
  options.set_messaging_sender_id(record.messaging_sender_id().c_str());
  options.set_project_id(record.project_id().c_str());
  // A null pointer marks an absent field, so its setter is skipped.
  if (const std::string* database_url = record.database_url()) {
    options.set_database_url(database_url->c_str());
  }
  if (const std::string* storage_bucket = record.storage_bucket()) {
    options.set_storage_bucket(storage_bucket->c_str());
  }
  if (const std::string* tracking_id = record.tracking_id()) {
    options.set_tracking_id(tracking_id->c_str());
  }
  return options;
}

CoreFirebaseOptions RecordFromAppOptions(const firebase::AppOptions& options) {
  CoreFirebaseOptions record(options.api_key(), options.app_id(), options.messaging_sender_id(),
                             options.project_id());
  // An empty C string starts with its terminator, so looking at the first byte is enough.
  if (options.database_url()[0] != '\0') record.set_database_url(options.database_url());
  if (options.storage_bucket()[0] != '\0') record.set_storage_bucket(options.storage_bucket());
  return record;
}

}  // namespace firebase_core_windows
