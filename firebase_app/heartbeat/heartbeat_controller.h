// Records, at most once per UTC day, that an app was used, with the user agent of the libraries
// present, and hands the stored days out as an encoded payload.
//
// One controller per app, shared-owned by the app. Apart from the constructor (which creates the
// storage file), every storage access runs on the controller's own scheduler worker, one
// operation at a time; the date caches are touched only there and need no lock (debug builds stop
// on a touch from another thread).
//
// Thread-safety: `RecordHeartbeat` may be called from any thread. The two hand-out operations
// block their caller for at most 300 ms; concurrent callers of the same hand-out operation on
// one controller are not supported (their throttle timestamp is unguarded). The destructor must
// not run on the worker.
#ifndef FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_H_
#define FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_H_

#include <ctime>
#include <functional>
#include <string>

#include "base/thread_checker.h"
#include "firebase_app/async/scheduler.h"
#include "firebase_app/base/logger.h"
#include "firebase_app/heartbeat/app_identifier.h"
#include "firebase_app/heartbeat/date_provider.h"
#include "firebase_app/heartbeat/heartbeat_storage.h"

namespace firebase {
namespace heartbeat {

class HeartbeatController {
 public:
  // Builds the storage for `app_id` (creating its file), an idle scheduler and empty caches.
  // `logger` and `date_provider` are not owned and must outlive the controller. `user_agent`
  // gives the current user agent; it is called by each RecordHeartbeat, on its caller's thread.
  // Throws as the storage constructor does.
  HeartbeatController(const AppIdentifier& app_id, const Logger& logger,
                      const DateProvider& date_provider, std::function<std::string()> user_agent);
  // Stops the worker first (StopWorker).
  ~HeartbeatController();

  HeartbeatController(const HeartbeatController&) = delete;
  HeartbeatController& operator=(const HeartbeatController&) = delete;

  // Schedules the recording of today's heartbeat under the current user agent, read now with
  // the constructor's `user_agent` (which may lock what the caller holds), and returns at once.
  // The worker itself takes no lock that the thread destroying the controller can hold.
  void RecordHeartbeat();

  // Lets the work already due finish on the worker, then stops and joins it; later work is
  // dropped, and hand-outs answer "" after their wait. Work that would wait for another process's
  // lock on the storage file is dropped instead (SignalStop). Not from the worker.
  void StopWorker();

  // The first half of StopWorker, which returns at once: the worker stops after the work already
  // due, and that work no longer waits for another process's lock (it stores nothing then). Lets
  // a caller with several controllers signal every worker before joining any. Any thread.
  void SignalStop();

  // The encoded payload of every stored heartbeat, which are removed from the file; "" when
  // called within 30 s of the last call that passed, when all were handed out today already,
  // when none are stored, on any failure, or when the worker does not answer within 300 ms.
  std::string TakeStoredHeartbeatsPayload();

  // The user agent under which today's heartbeat is stored, after removing today's date from the
  // file; "" under the same 30-s throttle (its own), when today's heartbeats or agent were handed
  // out already, when today is not stored, on failure, or after 300 ms without an answer.
  std::string TakeTodaysHeartbeatAgent();

  // Shortest time between two hand-outs of the same kind that schedule work.
  static constexpr double kMinSecondsBetweenHandOuts = 30.0;
  // How long a hand-out waits for the worker.
  static constexpr uint32_t kHandOutWaitMs = 300;
  // Most dates kept per user agent.
  static constexpr size_t kMaxDatesPerAgent = 30;

 private:
  friend class HeartbeatControllerTestPeer;

  // True, and `*last_time` moved to now, when at least kMinSecondsBetweenHandOuts have passed.
  static bool PassThrottle(std::time_t* last_time);
  // Runs `work` on the worker with a result string and returns that string, or "" when the
  // worker does not finish within kHandOutWaitMs.
  std::string RunOnWorkerAndWait(std::function<void(std::string* result)> work);

  // Scheduled work, run on the worker only; each checks that first.
  void RecordOnWorker(const std::string& agent);
  void TakePayloadOnWorker(std::string* result);
  void TakeAgentOnWorker(std::string* result);

  HeartbeatStorage storage_;
  scheduler::Scheduler scheduler_;
  const DateProvider& date_provider_;
  const std::function<std::string()> user_agent_;
  // Read and written by the hand-out's caller, whichever thread that is, without a lock: one
  // hand-out of a kind at a time (see above).
  std::time_t last_payload_time_ = 0;
  std::time_t last_agent_time_ = 0;
  // The scheduler's worker thread: detached at construction, bound by the first scheduled work.
  tavrolin::ThreadChecker worker_thread_;
  std::string last_recorded_date_ TAVROLIN_GUARDED_BY(worker_thread_);
  std::string last_flushed_date_ TAVROLIN_GUARDED_BY(worker_thread_);
  std::string last_agent_flushed_date_ TAVROLIN_GUARDED_BY(worker_thread_);
};

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_HEARTBEAT_CONTROLLER_H_
