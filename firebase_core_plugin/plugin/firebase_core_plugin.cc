#include "firebase_core_plugin/plugin/firebase_core_plugin.h"

#include <memory>
#include <utility>

#include "firebase_app/app/app.h"
#include "firebase_app/app/app_options.h"
#include "firebase_core_plugin/plugin/firebase_plugin_table.h"
#include "firebase_core_plugin/plugin/options_conversion.h"
#include "firebase_core_plugin/plugin/plugin_errors.h"

namespace firebase_core_windows {
namespace {

// The response for `app`, with the constants of every registered plugin under its name. It
// borrows the app's own name: apps live until the process ends, and a large name is then not
// held once more while the response is encoded.
CoreInitializeResponse ResponseForApp(firebase::App* app) {
  flutter::EncodableMap plugin_constants;
  for (const auto& [plugin_name, plugin] : FirebasePluginTable::GetInstance().plugins()) {
    plugin_constants[flutter::EncodableValue(plugin_name)] =
        flutter::EncodableValue(plugin->ConstantsForApp(app));
  }
  return CoreInitializeResponse::BorrowingName(app->name(), RecordFromAppOptions(app->options()),
                                               plugin_constants);
}

}  // namespace

void FirebaseCorePlugin::RegisterWithRegistrar(flutter::PluginRegistrarWindows* registrar) {
  auto plugin = std::make_unique<FirebaseCorePlugin>();
  // Attaching comes before the move into AddPlugin, because plugin.get() would be null afterwards.
  // The object itself stays at the same address when its ownership moves.
  FirebaseCoreHostApi::AttachChannels(registrar->GetMessenger(), plugin.get());
  FirebaseAppHostApi::AttachChannels(registrar->GetMessenger(), plugin.get());
  registrar->AddPlugin(std::move(plugin));
  firebase::App::RegisterLibrary(kLibraryName, kLibraryVersion, nullptr);
}

void FirebaseCorePlugin::InitializeApp(
    std::string app_name, const CoreFirebaseOptions& initialize_app_request,
    std::function<void(ErrorOr<CoreInitializeResponse> reply)> result) {
  platform_thread_.Check();
  firebase::OptionsCompletion completion;
  // A new app takes the name over: a large one is held once, by the app, from then on.
  firebase::App* app = firebase::App::Create(AppOptionsFromRecord(initialize_app_request),
                                             std::move(app_name), &completion);
  if (!app) {
    result(InvalidOptionsError(app_name, completion));
    return;
  }
  // The reply names the app as the app core holds it, which ends at the requested name's first
  // NUL byte.
  result(ResponseForApp(app));
}

void FirebaseCorePlugin::InitializeCore(
    std::function<void(ErrorOr<flutter::EncodableList> reply)> result) {
  platform_thread_.Check();
  if (core_initialized_) {
    for (const auto& entry : FirebasePluginTable::GetInstance().plugins()) {
      entry.second->OnCoreReinitialized();
    }
  }
  core_initialized_ = true;
  flutter::EncodableList responses;
  for (firebase::App* app : firebase::App::GetApps()) {
    responses.emplace_back(flutter::CustomEncodableValue(ResponseForApp(app)));
  }
  result(std::move(responses));
}

void FirebaseCorePlugin::OptionsFromResource(
    std::function<void(ErrorOr<CoreFirebaseOptions> reply)> result) {
  platform_thread_.Check();
  result(OptionsResourceUnavailableError());
}

void FirebaseCorePlugin::SetAutomaticDataCollectionEnabled(const std::string&, bool,
                                                           Result result) {
  platform_thread_.Check();
  result(std::nullopt);
}

void FirebaseCorePlugin::SetAutomaticResourceManagementEnabled(const std::string&, bool,
                                                               Result result) {
  platform_thread_.Check();
  result(std::nullopt);
}

void FirebaseCorePlugin::Delete(const std::string&, Result result) {
  platform_thread_.Check();
  result(std::nullopt);
}

}  // namespace firebase_core_windows
