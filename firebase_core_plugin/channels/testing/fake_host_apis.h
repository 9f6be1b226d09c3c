// Implementations of both host interfaces for tests: they log each call and answer with an
// outcome the test chooses, at once or when the test releases the deferred answers.
//
// Single-threaded.
#ifndef FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_FAKE_HOST_APIS_H_
#define FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_FAKE_HOST_APIS_H_

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_wrapper/codec/encodable_value.h"
#include "firebase_core_plugin/channels/firebase_app_host_api.h"
#include "firebase_core_plugin/channels/firebase_core_host_api.h"
#include "firebase_core_plugin/channels/flutter_error.h"
#include "firebase_core_plugin/messages/core_firebase_options.h"

namespace firebase_core_windows::testing {

// What every operation of a fake does once called.
struct FakeBehaviour {
  // Reported instead of the success value when set.
  std::optional<FlutterError> error;
  // Thrown when set, after the answer is deferred or instead of answering at once.
  std::exception_ptr exception;
  // When true the answer waits in `deferred` until the test runs it.
  bool defer = false;
  std::vector<std::function<void()>> deferred;
  // One line per call, such as "InitializeApp(a, key)" or "Delete(a)".
  std::vector<std::string> calls;

  // Logs `call`, then defers `answer`, throws or runs `answer` as chosen above.
  void Handle(std::string call, std::function<void()> answer);
};

// InitializeApp answers with a response named after the app, holding the request's options;
// InitializeCore with `apps`; OptionsFromResource with `resource_options`.
class FakeCoreHostApi : public FirebaseCoreHostApi {
 public:
  FakeBehaviour behaviour;
  flutter::EncodableList apps;
  CoreFirebaseOptions resource_options{"key", "id", "sender", "project"};

  void InitializeApp(std::string app_name, const CoreFirebaseOptions& initialize_app_request,
                     std::function<void(ErrorOr<CoreInitializeResponse> reply)> result) override;
  void InitializeCore(std::function<void(ErrorOr<flutter::EncodableList> reply)> result) override;
  void OptionsFromResource(std::function<void(ErrorOr<CoreFirebaseOptions> reply)> result) override;
};

class FakeAppHostApi : public FirebaseAppHostApi {
 public:
  FakeBehaviour behaviour;

  void SetAutomaticDataCollectionEnabled(const std::string& app_name, bool enabled,
                                         Result result) override;
  void SetAutomaticResourceManagementEnabled(const std::string& app_name, bool enabled,
                                             Result result) override;
  void Delete(const std::string& app_name, Result result) override;
};

}  // namespace firebase_core_windows::testing

#endif  // FIREBASE_CORE_PLUGIN_CHANNELS_TESTING_FAKE_HOST_APIS_H_
