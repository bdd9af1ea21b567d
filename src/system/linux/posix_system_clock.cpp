#include "system/system_clock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "net/date_time.h"

namespace kesto {

ClockSetResult PosixSystemClock::SetLocalTime(double localDateTime) {
  ClockSetResult result;
  const TimeFields f = DecodeDateTime(localDateTime);
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  tm.tm_isdst = -1;  // let the zone rules decide, as a local wall-clock reading does
  errno = 0;
  const std::time_t seconds = std::mktime(&tm);
  if (seconds == static_cast<std::time_t>(-1) && errno != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  timespec value{};
  value.tv_sec = seconds;
  value.tv_nsec = static_cast<long>(f.millisecond) * 1000000L;
  if (::clock_settime(CLOCK_REALTIME, &value) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  result.ok = true;
  return result;
}

std::unique_ptr<SystemClock> MakeSystemClock() { return std::make_unique<PosixSystemClock>(); }

}  // namespace kesto
