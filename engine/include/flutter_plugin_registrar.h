#ifndef ENGINE_INCLUDE_FLUTTER_PLUGIN_REGISTRAR_H_
#define ENGINE_INCLUDE_FLUTTER_PLUGIN_REGISTRAR_H_

// Plugin registrars: what the engine gives each plugin. The conventions of
// flutter_messenger.h hold here.

#include <flutter_export.h>
#include <flutter_messenger.h>
#include <flutter_texture_registrar.h>

#ifdef __cplusplus
extern "C" {
#endif

// One plugin's registrar, owned by the engine. Valid until the engine destroys it, which it
// announces through the destruction handler; at the latest when the engine shuts down.
typedef struct FlutterDesktopPluginRegistrar* FlutterDesktopPluginRegistrarRef;

// Told that the engine is destroying `registrar`; called on the platform thread.
typedef void (*FlutterDesktopOnPluginRegistrarDestroyed)(
    FlutterDesktopPluginRegistrarRef registrar);

// The messenger on which the plugin's channels live (the engine's messenger).
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopPluginRegistrarGetMessenger(FlutterDesktopPluginRegistrarRef registrar);

// The plugin's texture registrar.
FLUTTER_EXPORT FlutterDesktopTextureRegistrarRef
FlutterDesktopRegistrarGetTextureRegistrar(FlutterDesktopPluginRegistrarRef registrar);

// Sets (replacing any earlier one) the handler called when the engine destroys `registrar`.
// A null callback removes it.
FLUTTER_EXPORT void FlutterDesktopPluginRegistrarSetDestructionHandler(
    FlutterDesktopPluginRegistrarRef registrar, FlutterDesktopOnPluginRegistrarDestroyed callback);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_PLUGIN_REGISTRAR_H_
