// FirebaseCoreHostApi: the operations of the Firebase core platform interface that create and
// list apps, served on three channels of the plugin
// (firebase_core_plugin/messages/channel_names.h).
//
// The implementation (the plugin) overrides the three operations. Each is called on the platform
// thread with its arguments, valid only during the call, and a result callback that it calls at
// most once, from within the call or later; calling it sends the reply. A standard exception
// raised by an operation is answered with an error reply carrying the exception's text.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_CORE_HOST_API_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_CORE_HOST_API_H_

#include <functional>
#include <string>

#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/objects/binary_messenger.h"
#include "firebase_core_plugin/channels/flutter_error.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"

namespace firebase_core_windows {

class FirebaseCoreHostApi {
 public:
  FirebaseCoreHostApi(const FirebaseCoreHostApi&) = delete;
  FirebaseCoreHostApi& operator=(const FirebaseCoreHostApi&) = delete;
  virtual ~FirebaseCoreHostApi() = default;

  // Creates (or finds) the app `app_name` with `initialize_app_request` and reports it. The name
  // is handed over, so that a large one can be freed once the app holds its own copy.
  virtual void InitializeApp(std::string app_name,
                             const CoreFirebaseOptions& initialize_app_request,
                             std::function<void(ErrorOr<CoreInitializeResponse> reply)> result) = 0;
  // Reports every existing app: a list of custom values, each holding a CoreInitializeResponse.
  virtual void InitializeCore(
      std::function<void(ErrorOr<flutter::EncodableList> reply)> result) = 0;
  // Reports the options found in the application's resources.
  virtual void OptionsFromResource(
      std::function<void(ErrorOr<CoreFirebaseOptions> reply)> result) = 0;

  // Routes the three channels of `messenger` to `api`, which is borrowed and must outlive every
  // delivery to them. A null `api` removes the three registrations instead. A non-empty
  // `channel_suffix` is appended to every channel name after a ".".
  static void AttachChannels(flutter::BinaryMessenger* messenger, FirebaseCoreHostApi* api);
  static void AttachChannels(flutter::BinaryMessenger* messenger, FirebaseCoreHostApi* api,
                             const std::string& channel_suffix);

 protected:
  FirebaseCoreHostApi() = default;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_CORE_HOST_API_H_
