// Test access to a HeartbeatController's worker and hand-out throttles.
#ifndef FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_TEST_PEER_H_
#define FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_TEST_PEER_H_

#include <functional>
#include <memory>
#include <utility>

#include "firebase_app/base/semaphore.h"
#include "firebase_app/heartbeat/heartbeat_controller.h"

namespace firebase {
namespace heartbeat {

class HeartbeatControllerTestPeer {
 public:
  // Returns once every operation scheduled before has run.
  static void WaitForWorker(HeartbeatController& controller) {
    auto done = std::make_shared<Semaphore>(0);
    controller.scheduler_.Schedule([done] { done->Post(); });
    done->Wait();
  }
  // Runs `work` on the controller's worker, after everything scheduled before; returns at once.
  static void RunOnWorker(HeartbeatController& controller, std::function<void()> work) {
    controller.scheduler_.Schedule(std::move(work));
  }
  // Lets the next hand-out of either kind pass its 30-second throttle.
  static void ResetThrottles(HeartbeatController& controller) {
    controller.last_payload_time_ = 0;
    controller.last_agent_time_ = 0;
  }
};

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_TEST_PEER_H_
