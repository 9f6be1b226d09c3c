#ifndef ENGINE_INCLUDE_FLUTTER_WINDOWS_H_
#define ENGINE_INCLUDE_FLUTTER_WINDOWS_H_

// The engine's C interface for Windows: engine, view controller and view, plus the messenger,
// plugin registrar and texture headers it includes. The conventions written at the top of
// flutter_messenger.h hold for every function here.
//
// Threads: the engine runs the application module on a thread of its own (the UI thread). All
// calls into the module, and every callback from it, happen there; everything the engine calls
// back on the native side (channel delivery, replies, next-frame callbacks, registrar
// destruction, texture unregistration) runs on the platform thread, posted to a hidden window of
// the engine and run when the platform thread's message loop dispatches it.

#include <flutter_export.h>
#include <flutter_messenger.h>
#include <flutter_plugin_registrar.h>
#include <flutter_texture_registrar.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// An engine: owned by its creator until a view controller takes it over.
typedef struct FlutterDesktopEngine* FlutterDesktopEngineRef;

// A view controller: owns its view and the engine it took over.
typedef struct FlutterDesktopViewController* FlutterDesktopViewControllerRef;

// A view: owned by its view controller.
typedef struct FlutterDesktopView* FlutterDesktopViewRef;

// What the engine runs. The engine copies everything it needs during FlutterDesktopEngineCreate.
typedef struct {
  // Folder of the application's assets.
  const wchar_t* assets_path;
  // The ICU data file.
  const wchar_t* icu_data_path;
  // The application module (ahead-of-time compiled code). A relative path is resolved against
  // the folder of the executable; '\' and '/' both separate folders.
  const wchar_t* aot_library_path;
  // Name of the module's entry function; an empty string (or none) selects the default entry.
  const char* entry_point;
  // Arguments handed to the entry function, in order; none when the count is 0.
  int32_t entry_point_argc;
  const char** entry_point_argv;
  // Three engine settings, carried through unchanged; 0 unless set.
  int32_t engine_setting_1;
  int32_t engine_setting_2;
  int32_t engine_setting_3;
} FlutterDesktopEngineProperties;

// Creates an engine that is not running yet, on the platform thread. Returns none when
// `engine_properties` is none. Loads nothing yet: see FlutterDesktopViewControllerCreate.
FLUTTER_EXPORT FlutterDesktopEngineRef
FlutterDesktopEngineCreate(const FlutterDesktopEngineProperties* engine_properties);

// Shuts down and frees an engine that no view controller took over. Returns false for none.
FLUTTER_EXPORT bool FlutterDesktopEngineDestroy(FlutterDesktopEngineRef engine);

// The engine's messenger; valid while the engine lives (longer with a counted reference).
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopEngineGetMessenger(FlutterDesktopEngineRef engine);

// The registrar for `plugin_name`, made on first request; the same one for the same name.
FLUTTER_EXPORT FlutterDesktopPluginRegistrarRef
FlutterDesktopEngineGetPluginRegistrar(FlutterDesktopEngineRef engine, const char* plugin_name);

// Makes the engine reread the installed fonts and tells the application module.
FLUTTER_EXPORT void FlutterDesktopEngineReloadSystemFonts(FlutterDesktopEngineRef engine);

// Calls `callback(user_data)` once, on the platform thread, after the next frame is drawn.
// Replaces any earlier callback not yet called; a null callback clears it.
FLUTTER_EXPORT void FlutterDesktopEngineSetNextFrameCallback(FlutterDesktopEngineRef engine,
                                                             void (*callback)(void* user_data),
                                                             void* user_data);

// Takes over `engine` (also on failure, when the engine is shut down and freed), creates its view
// as a child window of width by height physical pixels, loads the application module and starts
// the UI thread, which calls the module's entry function with the entry-point arguments.
// Returns none, after writing the reason to the standard error stream, when the view cannot be
// created or the module cannot be loaded or lacks its entry function.
FLUTTER_EXPORT FlutterDesktopViewControllerRef
FlutterDesktopViewControllerCreate(int width, int height, FlutterDesktopEngineRef engine);

// Shuts the engine down and destroys the view and the controller: the messenger turns
// unavailable, the UI thread stops, unanswered replies are answered empty, registrars' destruction
// handlers run, the view window is destroyed. Nothing of the engine runs afterwards.
FLUTTER_EXPORT void FlutterDesktopViewControllerDestroy(FlutterDesktopViewControllerRef controller);

// The controller's view.
FLUTTER_EXPORT FlutterDesktopViewRef
FlutterDesktopViewControllerGetView(FlutterDesktopViewControllerRef controller);

// Draws the application's last frame again now; then the pending next-frame callback runs.
// Before the application has drawn anything there is nothing to draw: the call does nothing, and
// the callback waits for the application's first frame.
FLUTTER_EXPORT void FlutterDesktopViewControllerForceRedraw(
    FlutterDesktopViewControllerRef controller);

// Offers a message of the top-level window to the engine. Returns true when the engine consumed
// it, having written the message result to `result`; false to let the caller handle it.
FLUTTER_EXPORT bool FlutterDesktopViewControllerHandleTopLevelWindowProc(
    FlutterDesktopViewControllerRef controller, HWND hwnd, UINT message, WPARAM wparam,
    LPARAM lparam, LRESULT* result);

// The view's child window.
FLUTTER_EXPORT HWND FlutterDesktopViewGetHWND(FlutterDesktopViewRef view);

// The view of the engine that owns `registrar`, or none while there is no view.
FLUTTER_EXPORT FlutterDesktopViewRef
FlutterDesktopPluginRegistrarGetView(FlutterDesktopPluginRegistrarRef registrar);

// The DPI of `monitor` (96 for 100% scaling; 96 too when it cannot be read). Any thread.
FLUTTER_EXPORT UINT FlutterDesktopGetDpiForMonitor(HMONITOR monitor);

// Makes the engine pick up the process's current standard output and error, after they were
// rebound (for example to a new console). Any thread.
FLUTTER_EXPORT void FlutterDesktopResyncOutputStreams(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // ENGINE_INCLUDE_FLUTTER_WINDOWS_H_
