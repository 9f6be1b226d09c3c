// FirebaseCorePlugin: the native side of the Firebase core platform interface. It serves both
// host interfaces with the Firebase app core: creates apps from the options the application's
// code sends, lists the apps that exist, and adds the constants of the plugins registered in
// FirebasePluginTable to every app it reports.
//
// Owned by its plugin registrar from RegisterWithRegistrar on. Platform thread only (the creating
// thread; debug builds stop on a call from another); no lock of its own (the app core locks inside
// its calls). Every operation calls its result callback before it returns; failures are error
// replies (codes "invalid-options" and "options-resource-unavailable", plugin_errors.h), and a
// standard exception from the app core becomes an error reply through the host interfaces.
#ifndef FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_H_
#define FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_H_

#include <functional>
#include <string>

#include "base/thread_checker.h"
#include "client_wrapper/codec/encodable_value.h"
#include "client_wrapper/objects/plugin_registrar.h"
#include "client_wrapper/objects/plugin_registrar_windows.h"
#include "firebase_core_plugin/channels/firebase_app_host_api.h"
#include "firebase_core_plugin/channels/firebase_core_host_api.h"
#include "firebase_core_plugin/channels/flutter_error.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"
#include "firebase_core_plugin/messages/core_initialize_response.h"
#include "firebase_core_plugin/messages/plugin_library_version.h"

namespace firebase_core_windows {

class FirebaseCorePlugin : public flutter::Plugin,
                           public FirebaseCoreHostApi,
                           public FirebaseAppHostApi {
 public:
  // The name and version recorded in the app core's library registry.
  static constexpr const char* kLibraryName = kPluginLibraryName;
  static constexpr const char* kLibraryVersion = kPluginLibraryVersion;

  // Creates the plugin, attaches it to the six channels of the registrar's messenger, hands it to
  // the registrar and records kLibraryName / kLibraryVersion for the user agent.
  static void RegisterWithRegistrar(flutter::PluginRegistrarWindows* registrar);

  FirebaseCorePlugin() = default;
  ~FirebaseCorePlugin() override = default;

  // FirebaseCoreHostApi. InitializeApp replies with the app of that name (an existing one
  // unchanged), or with "invalid-options" when none could be created; InitializeCore tells every
  // registered plugin when it runs again, then lists every app; OptionsFromResource always
  // replies "options-resource-unavailable".
  void InitializeApp(std::string app_name, const CoreFirebaseOptions& initialize_app_request,
                     std::function<void(ErrorOr<CoreInitializeResponse> reply)> result) override;
  void InitializeCore(std::function<void(ErrorOr<flutter::EncodableList> reply)> result) override;
  void OptionsFromResource(std::function<void(ErrorOr<CoreFirebaseOptions> reply)> result) override;

  // FirebaseAppHostApi: each replies success at once and changes no app, existing or not.
  void SetAutomaticDataCollectionEnabled(const std::string& app_name, bool enabled,
                                         Result result) override;
  void SetAutomaticResourceManagementEnabled(const std::string& app_name, bool enabled,
                                             Result result) override;
  void Delete(const std::string& app_name, Result result) override;

  // False until the first initializeCore.
  bool core_initialized() const {
    platform_thread_.Check();
    return core_initialized_;
  }

 private:
  tavrolin::ThreadChecker platform_thread_;
  bool core_initialized_ TAVROLIN_GUARDED_BY(platform_thread_) = false;
};

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_PLUGIN_FIREBASE_CORE_PLUGIN_H_
