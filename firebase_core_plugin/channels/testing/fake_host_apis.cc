/*
 * Each operation builds its log line and an answer closure, and leaves the rest to
 * FakeBehaviour::Handle, which logs the call and decides whether the answer is stored, dropped or
 * run. The closures read the chosen error, and the core fake's `apps` and `resource_options`, when
 * they run and not when they are made. A test can thus change the outcome between a deferred call
 * and its release.
 */
#include "firebase_core_plugin/channels/testing/fake_host_apis.h"

#include <utility>

namespace firebase_core_windows::testing {
namespace {

std::string FlagText(bool enabled) { return enabled ? "true" : "false"; }

}  // namespace

void FakeBehaviour::Handle(std::string call, std::function<void()> answer) {
  calls.push_back(std::move(call));
  // Stored before the throw, so a call can both fail and leave an answer to run later. With
  // `defer` false and an exception set, the throw skips the answer for good.
  if (defer) deferred.push_back(std::move(answer));
  if (exception) std::rethrow_exception(exception);
  if (!defer) answer();
}

void FakeCoreHostApi::InitializeApp(
    std::string app_name, const CoreFirebaseOptions& initialize_app_request,
    std::function<void(ErrorOr<CoreInitializeResponse> reply)> result) {
  // Built now because the request is only a reference, which may be gone when a deferred answer
  // runs.
  CoreInitializeResponse response(app_name, initialize_app_request, flutter::EncodableMap());
  behaviour.Handle("InitializeApp(" + app_name + ", " + initialize_app_request.api_key() + ")",
                   [this, response, result] {
                     if (behaviour.error) return result(*behaviour.error);
                     result(response);
                   });
}

void FakeCoreHostApi::InitializeCore(
    std::function<void(ErrorOr<flutter::EncodableList> reply)> result) {
  behaviour.Handle("InitializeCore()", [this, result] {
    if (behaviour.error) return result(*behaviour.error);
    result(apps);
  });
}

void FakeCoreHostApi::OptionsFromResource(
    std::function<void(ErrorOr<CoreFirebaseOptions> reply)> result) {
  behaviour.Handle("OptionsFromResource()", [this, result] {
    if (behaviour.error) return result(*behaviour.error);
    result(resource_options);
  });
}

void FakeAppHostApi::SetAutomaticDataCollectionEnabled(const std::string& app_name, bool enabled,
                                                       Result result) {
  // An unset error is passed on as it is and means success.
  behaviour.Handle("SetAutomaticDataCollectionEnabled(" + app_name + ", " + FlagText(enabled) + ")",
                   [this, result] { result(behaviour.error); });
}

void FakeAppHostApi::SetAutomaticResourceManagementEnabled(const std::string& app_name,
                                                           bool enabled, Result result) {
  behaviour.Handle(
      "SetAutomaticResourceManagementEnabled(" + app_name + ", " + FlagText(enabled) + ")",
      [this, result] { result(behaviour.error); });
}

void FakeAppHostApi::Delete(const std::string& app_name, Result result) {
  behaviour.Handle("Delete(" + app_name + ")", [this, result] { result(behaviour.error); });
}

}  // namespace firebase_core_windows::testing
