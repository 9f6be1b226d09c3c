// Today's date for the daily heartbeat, as "%Y-%m-%d" text in UTC (e.g. "2024-05-31"). Such
// texts compare byte-wise in calendar order.
#ifndef FIREBASE_APP_HEARTBEAT_DATE_PROVIDER_H_
#define FIREBASE_APP_HEARTBEAT_DATE_PROVIDER_H_

#include <ctime>
#include <string>

namespace firebase {
namespace heartbeat {

// Source of today's date; the heartbeat controller calls it from its worker thread, so
// implementations must allow a call from any thread. Not deleted through this base.
class DateProvider {
 public:
  virtual std::string CurrentDate() const = 0;

 protected:
  ~DateProvider() = default;
};

// The system clock's date in UTC (not local time).
class DateProviderImpl : public DateProvider {
 public:
  std::string CurrentDate() const override;
};

// The UTC calendar date of `time` (seconds since the epoch) as "%Y-%m-%d" text.
std::string FormatUtcDate(std::time_t time);

}  // namespace heartbeat
}  // namespace firebase

#endif  // FIREBASE_APP_HEARTBEAT_DATE_PROVIDER_H_
