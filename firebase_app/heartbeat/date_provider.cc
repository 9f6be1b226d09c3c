#include "firebase_app/heartbeat/date_provider.h"

#include <cstdint>
#include <cstdio>

namespace firebase {
namespace heartbeat {

std::string DateProviderImpl::CurrentDate() const { return FormatUtcDate(std::time(nullptr)); }

std::string FormatUtcDate(std::time_t time) {
  // Civil date from a day count (proleptic Gregorian calendar), computed directly so that no
  // shared broken-down time structure is involved and any thread may call.
  constexpr int64_t kSecondsPerDay = 86400;
  int64_t days = static_cast<int64_t>(time) / kSecondsPerDay;
  if (static_cast<int64_t>(time) % kSecondsPerDay < 0) --days;
  days += 719468;  // days from 0000-03-01 to 1970-01-01
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
  const int64_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof(text), "%04lld-%02lld-%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day));
  return text;
}

}  // namespace heartbeat
}  // namespace firebase
