// The names of the six channels of the Firebase core plugin: the application's code sends its
// requests on them, the plugin's two host interfaces (FirebaseCoreHostApi, FirebaseAppHostApi)
// answer there. Both sides read the names from here.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_CHANNEL_NAMES_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_CHANNEL_NAMES_H_

namespace firebase_core_windows {

// FirebaseCoreHostApi: creating and listing apps.
inline constexpr const char* kInitializeAppChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.initializeApp";
inline constexpr const char* kInitializeCoreChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.initializeCore";
inline constexpr const char* kOptionsFromResourceChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi."
    "optionsFromResource";

// FirebaseAppHostApi: an app's settings and its deletion.
inline constexpr const char* kSetAutomaticDataCollectionEnabledChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseAppHostApi."
    "setAutomaticDataCollectionEnabled";
inline constexpr const char* kSetAutomaticResourceManagementEnabledChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseAppHostApi."
    "setAutomaticResourceManagementEnabled";
inline constexpr const char* kDeleteChannel =
    "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseAppHostApi.delete";

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_CHANNEL_NAMES_H_
