// FirebaseAppHostApi: the per-app operations of the Firebase core platform interface (settings
// and deletion), served on three channels of the plugin
// (firebase_core_plugin/messages/channel_names.h).
//
// The implementation (the plugin) overrides the three operations. Each is called on the platform
// thread with its arguments, valid only during the call, and a result callback that it calls at
// most once, from within the call or later; an empty optional means success. Calling it sends
// the reply. A standard exception raised by an operation is answered with an error reply
// carrying the exception's text.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_APP_HOST_API_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_APP_HOST_API_H_

#include <functional>
#include <optional>
#include <string>

#include "client_wrapper/objects/binary_messenger.h"
#include "firebase_core_plugin/channels/flutter_error.h"

namespace firebase_core_windows {

class FirebaseAppHostApi {
 public:
  using Result = std::function<void(std::optional<FlutterError> reply)>;

  FirebaseAppHostApi(const FirebaseAppHostApi&) = delete;
  FirebaseAppHostApi& operator=(const FirebaseAppHostApi&) = delete;
  virtual ~FirebaseAppHostApi() = default;

  virtual void SetAutomaticDataCollectionEnabled(const std::string& app_name, bool enabled,
                                                 Result result) = 0;
  virtual void SetAutomaticResourceManagementEnabled(const std::string& app_name, bool enabled,
                                                     Result result) = 0;
  virtual void Delete(const std::string& app_name, Result result) = 0;

  // Routes the three channels of `messenger` to `api`, which is borrowed and must outlive every
  // delivery to them. A null `api` removes the three registrations instead. A non-empty
  // `channel_suffix` is appended to every channel name after a ".".
  static void AttachChannels(flutter::BinaryMessenger* messenger, FirebaseAppHostApi* api);
  static void AttachChannels(flutter::BinaryMessenger* messenger, FirebaseAppHostApi* api,
                             const std::string& channel_suffix);

 protected:
  FirebaseAppHostApi() = default;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_FIREBASE_APP_HOST_API_H_
