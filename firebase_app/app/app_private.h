// The per-app machinery behind `firebase::App`: its heartbeat controller and the date source
// the controller reads. Owned by the app; touched only by app creation and destruction.
#ifndef FIREBASE_APP_APP_APP_PRIVATE_H_
#define FIREBASE_APP_APP_APP_PRIVATE_H_

#include <memory>

#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_controller.h"

namespace firebase {

class AppPrivate {
 public:
  // Declared first so that it outlives the controller, whose worker reads it until it stops.
  heartbeat::DateProviderImpl date_provider;
  // Null until app creation completes.
  std::shared_ptr<heartbeat::HeartbeatController> heartbeat_controller;
};

}  // namespace firebase

#endif  // FIREBASE_APP_APP_APP_PRIVATE_H_
