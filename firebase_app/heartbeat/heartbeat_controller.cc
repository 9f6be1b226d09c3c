/*
 * Turns calls from the app into jobs on one scheduler worker. Each job compares today's date with
 * dates cached in memory and, unless these settle the matter, changes the record inside one
 * HeartbeatStorage::Update, whose callback returns true to have the change written and false to
 * leave the file alone. A date that a job stores itself enters the cache only after Update
 * succeeds, so a failed write can be tried again by a later call. Hand-outs put a throttle before
 * the job and a bounded wait after it.
 */
#include "firebase_app/heartbeat/heartbeat_controller.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "firebase_app/base/semaphore.h"
#include "firebase_app/heartbeat/heartbeat_payload.h"

namespace firebase {
namespace heartbeat {

HeartbeatController::HeartbeatController(const AppIdentifier& app_id, const Logger& logger,
                                         const DateProvider& date_provider,
                                         std::function<std::string()> user_agent)
    : storage_(app_id, logger), date_provider_(date_provider), user_agent_(std::move(user_agent)) {
  worker_thread_.Detach();
}

// The worker must be joined before any member goes: scheduled jobs hold `this`, and the date
// caches would be destroyed ahead of scheduler_.
HeartbeatController::~HeartbeatController() { StopWorker(); }

void HeartbeatController::StopWorker() {
  SignalStop();
  scheduler_.ShutdownWorker();
}

void HeartbeatController::SignalStop() {
  storage_.StopWaiting();
  scheduler_.SignalShutdown();
}

void HeartbeatController::RecordHeartbeat() {
  // Read here, never on the worker: the user agent may be guarded by a lock held by the thread
  // that joins the worker.
  scheduler_.Schedule([this, agent = user_agent_()] { RecordOnWorker(agent); });
}

std::string HeartbeatController::TakeStoredHeartbeatsPayload() {
  if (!PassThrottle(&last_payload_time_)) return std::string();
  return RunOnWorkerAndWait([this](std::string* result) { TakePayloadOnWorker(result); });
}

std::string HeartbeatController::TakeTodaysHeartbeatAgent() {
  if (!PassThrottle(&last_agent_time_)) return std::string();
  return RunOnWorkerAndWait([this](std::string* result) { TakeAgentOnWorker(result); });
}

bool HeartbeatController::PassThrottle(std::time_t* last_time) {
  const std::time_t now = std::time(nullptr);
  // A refused call leaves the timestamp alone: after a pass at second 1000, 1029 is refused and
  // 1030 passes.
  if (std::difftime(now, *last_time) < kMinSecondsBetweenHandOuts) return false;
  *last_time = now;
  return true;
}

std::string HeartbeatController::RunOnWorkerAndWait(std::function<void(std::string* result)> work) {
  // Shared with the scheduled work, which may finish after this caller has given up.
  auto result = std::make_shared<std::string>();
  auto done = std::make_shared<Semaphore>(0);
  scheduler_.Schedule([work = std::move(work), result, done] {
    work(result.get());
    done->Post();
  });
  if (!done->TimedWait(kHandOutWaitMs)) return std::string();
  return *result;
}

void HeartbeatController::RecordOnWorker(const std::string& agent) {
  worker_thread_.Check();
  const std::string today = date_provider_.CurrentDate();
  if (!last_recorded_date_.empty() && last_recorded_date_ >= today) return;
  const bool recorded = storage_.Update([&](StoredHeartbeats* record) {
    worker_thread_.Check();  // Update runs this on the calling thread.
    // The file may hold a date from another process or an earlier controller; caching it spares
    // later calls that day the lock and the read.
    if (!record->last_recorded_date.empty() && record->last_recorded_date >= today) {
      last_recorded_date_ = record->last_recorded_date;
      return false;
    }
    record->last_recorded_date = today;
    std::vector<std::string>& dates = record->agents[agent];
    dates.push_back(today);
    // One date is added per update, so dropping one is enough: 30 stored plus today make 31, cut
    // back to 30.
    if (dates.size() > kMaxDatesPerAgent) dates.erase(dates.begin());
    return true;
  });
  if (recorded) last_recorded_date_ = today;
}

void HeartbeatController::TakePayloadOnWorker(std::string* result) {
  worker_thread_.Check();
  const std::string today = date_provider_.CurrentDate();
  if (today == last_flushed_date_) return;
  StoredHeartbeats taken;
  const bool emptied = storage_.Update([&](StoredHeartbeats* record) {
    // With nothing stored, last_flushed_date_ stays unchanged, so a heartbeat recorded later today
    // can still go out.
    if (record->agents.empty()) return false;
    taken = std::move(*record);
    *record = StoredHeartbeats();
    // Kept so that today is not recorded a second time after the hand-out.
    record->last_recorded_date = taken.last_recorded_date;
    return true;
  });
  if (!emptied) return;
  last_flushed_date_ = today;
  *result = CompressAndEncode(BuildPayloadJson(taken));
}

void HeartbeatController::TakeAgentOnWorker(std::string* result) {
  worker_thread_.Check();
  const std::string today = date_provider_.CurrentDate();
  if (today == last_flushed_date_ || today == last_agent_flushed_date_) return;
  std::string taken_agent;
  const bool taken = storage_.Update([&](StoredHeartbeats* record) {
    for (auto& [agent, dates] : record->agents) {
      const auto found = std::find(dates.begin(), dates.end(), today);
      if (found == dates.end()) continue;
      // An empty name could not be told from the "" that means no answer, so the date stays
      // stored.
      if (agent.empty()) return false;
      dates.erase(found);
      taken_agent = agent;
      return true;
    }
    return false;
  });
  if (!taken) return;
  last_agent_flushed_date_ = today;
  *result = taken_agent;
}

}  // namespace heartbeat
}  // namespace firebase
