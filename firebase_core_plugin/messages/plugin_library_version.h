// The Firebase core plugin's entry in the app core's library registry, which makes up the user
// agent: beside the messages, so that the application names it without linking the plugin.
#ifndef FIREBASE_CORE_PLUGIN_MESSAGES_PLUGIN_LIBRARY_VERSION_H_
#define FIREBASE_CORE_PLUGIN_MESSAGES_PLUGIN_LIBRARY_VERSION_H_

namespace firebase_core_windows {

constexpr char kPluginLibraryName[] = "flutter-fire-core";
constexpr char kPluginLibraryVersion[] = "4.6.0";

}  // namespace firebase_core_windows

#endif  // FIREBASE_CORE_PLUGIN_MESSAGES_PLUGIN_LIBRARY_VERSION_H_
