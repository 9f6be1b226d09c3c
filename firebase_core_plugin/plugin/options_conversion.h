// The two conversions between the channel record `CoreFirebaseOptions` and the app core's
// `firebase::AppOptions`.
//
// Plain functions over values: any thread, nothing is kept, nothing fails.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_OPTIONS_CONVERSION_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_OPTIONS_CONVERSION_H_

#include "firebase_app/app/app_options.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"

namespace firebase_core_windows {

// The options an initializeApp request asks for: `api_key`, `app_id`, `messaging_sender_id`,
// `project_id`, and `database_url`, `storage_bucket` and `tracking_id` when present. Each value is
// taken up to its first zero byte; every other app option stays empty.
firebase::AppOptions AppOptionsFromRecord(const CoreFirebaseOptions& record);

// The options reported for an app: the four required fields, `database_url` and `storage_bucket`
// only when not empty. `tracking_id` and every other optional field stay absent.
CoreFirebaseOptions RecordFromAppOptions(const firebase::AppOptions& options);

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_OPTIONS_CONVERSION_H_
