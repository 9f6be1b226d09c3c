// The engine's C interface: engine, view controller, view, plugin registrars, textures, and
// process-wide utilities. Each function checks its handle and hands over to the engine objects.

#include <flutter_windows.h>
#include <shellscalingapi.h>
#include <windows.h>

#include <memory>

#include "engine/console_and_log_lines.h"
#include "engine/engine.h"
#include "engine/view_controller.h"

FlutterDesktopEngineRef FlutterDesktopEngineCreate(
    const FlutterDesktopEngineProperties* engine_properties) {
  if (engine_properties == nullptr) return nullptr;
  // The caller owns the result until it destroys it or hands it to a view controller. Null comes
  // back if the engine cannot be created.
  return FlutterDesktopEngine::Create(*engine_properties).release();
}

// For engines without a view controller. One that was handed to a controller belongs to it and
// must not be destroyed here as well.
bool FlutterDesktopEngineDestroy(FlutterDesktopEngineRef engine) {
  if (engine == nullptr) return false;
  delete engine;
  return true;
}

FlutterDesktopMessengerRef FlutterDesktopEngineGetMessenger(FlutterDesktopEngineRef engine) {
  return engine == nullptr ? nullptr : engine->messenger();
}

FlutterDesktopPluginRegistrarRef FlutterDesktopEngineGetPluginRegistrar(
    FlutterDesktopEngineRef engine, const char* plugin_name) {
  // The name is checked here because GetRegistrar compares it with strings and builds one from it,
  // which a null pointer would break.
  if (engine == nullptr || plugin_name == nullptr) return nullptr;
  return engine->GetRegistrar(plugin_name);
}

void FlutterDesktopEngineReloadSystemFonts(FlutterDesktopEngineRef engine) {
  if (engine != nullptr) engine->ReloadSystemFonts();
}

void FlutterDesktopEngineSetNextFrameCallback(FlutterDesktopEngineRef engine,
                                              void (*callback)(void*), void* user_data) {
  if (engine != nullptr) engine->SetNextFrameCallback(callback, user_data);
}

// Takes the engine over in every case: if Run fails, it is destroyed before null is returned, so
// the caller must not use or destroy its handle after this call.
FlutterDesktopViewControllerRef FlutterDesktopViewControllerCreate(int width, int height,
                                                                   FlutterDesktopEngineRef engine) {
  if (engine == nullptr) return nullptr;
  std::unique_ptr<FlutterDesktopEngine> taken_over(engine);
  if (!taken_over->Run(width, height)) return nullptr;
  return new FlutterDesktopViewController{std::move(taken_over)};
}

// Shuts the engine down through its destructor, which runs the plugins' destruction handlers
// before this returns. A null controller is fine, as deleting null does nothing.
void FlutterDesktopViewControllerDestroy(FlutterDesktopViewControllerRef controller) {
  delete controller;
}

FlutterDesktopViewRef FlutterDesktopViewControllerGetView(
    FlutterDesktopViewControllerRef controller) {
  return controller == nullptr ? nullptr : controller->engine->view();
}

// Draws before it returns, but the next-frame callback comes later, from the platform thread's
// task queue.
void FlutterDesktopViewControllerForceRedraw(FlutterDesktopViewControllerRef controller) {
  if (controller != nullptr) controller->engine->ForceRedraw();
}

bool FlutterDesktopViewControllerHandleTopLevelWindowProc(
    FlutterDesktopViewControllerRef /*controller*/, HWND /*hwnd*/, UINT /*message*/,
    WPARAM /*wparam*/, LPARAM /*lparam*/, LRESULT* /*result*/) {
  // A headless engine has no use for the top-level window's messages: the host handles them all.
  return false;
}

HWND FlutterDesktopViewGetHWND(FlutterDesktopViewRef view) {
  return view == nullptr ? nullptr : view->window();
}

// Null as long as the engine has not run, because Run makes the view; a plugin registered earlier
// has to ask again.
FlutterDesktopViewRef FlutterDesktopPluginRegistrarGetView(
    FlutterDesktopPluginRegistrarRef registrar) {
  return registrar == nullptr ? nullptr : registrar->engine->view();
}

FlutterDesktopMessengerRef FlutterDesktopPluginRegistrarGetMessenger(
    FlutterDesktopPluginRegistrarRef registrar) {
  return registrar == nullptr ? nullptr : registrar->engine->messenger();
}

// All registrars of an engine give the same texture registrar, so texture ids are shared between
// plugins.
FlutterDesktopTextureRegistrarRef FlutterDesktopRegistrarGetTextureRegistrar(
    FlutterDesktopPluginRegistrarRef registrar) {
  return registrar == nullptr ? nullptr : registrar->engine->texture_registrar();
}

// Keeps one handler for each registrar: a later call replaces it and null removes it.
void FlutterDesktopPluginRegistrarSetDestructionHandler(
    FlutterDesktopPluginRegistrarRef registrar, FlutterDesktopOnPluginRegistrarDestroyed callback) {
  if (registrar != nullptr) registrar->destruction_handler = callback;
}

int64_t FlutterDesktopTextureRegistrarRegisterExternalTexture(
    FlutterDesktopTextureRegistrarRef texture_registrar, const FlutterDesktopTextureInfo* info) {
  // Register reports failure as -1 as well, so callers need to test for one value only.
  return texture_registrar == nullptr ? -1 : texture_registrar->Register(info);
}

void FlutterDesktopTextureRegistrarUnregisterExternalTexture(
    FlutterDesktopTextureRegistrarRef texture_registrar, int64_t texture_id,
    void (*callback)(void* user_data), void* user_data) {
  // With a null registrar the callback does not run, whereas an unknown texture id still gets its
  // callback.
  if (texture_registrar != nullptr) texture_registrar->Unregister(texture_id, callback, user_data);
}

bool FlutterDesktopTextureRegistrarMarkExternalTextureFrameAvailable(
    FlutterDesktopTextureRegistrarRef texture_registrar, int64_t texture_id) {
  return texture_registrar != nullptr && texture_registrar->MarkFrameAvailable(texture_id);
}

UINT FlutterDesktopGetDpiForMonitor(HMONITOR monitor) {
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  // 96 is the Windows DPI at 100% scaling. It is the answer for a null or vanished monitor, so
  // callers can divide by the result without checking it for zero.
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) != S_OK || dpi_x == 0) {
    return 96;
  }
  return dpi_x;
}

void FlutterDesktopResyncOutputStreams(void) { engine::FlushOutputStreams(); }
