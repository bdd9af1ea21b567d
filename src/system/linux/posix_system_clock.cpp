#include "system/system_clock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace kesto {

ClockSetResult PosixSystemClock::SetUtcTime(double utcDateTime) {
  ClockSetResult result;
  const EpochTime target = EpochFromUtcDateTime(utcDateTime);
  timespec value{};
  value.tv_sec = static_cast<std::time_t>(target.seconds);
  value.tv_nsec = target.nanoseconds;
  if (::clock_settime(CLOCK_REALTIME, &value) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  result.ok = true;
  return result;
}

std::unique_ptr<SystemClock> MakeSystemClock() { return std::make_unique<PosixSystemClock>(); }

}  // namespace kesto
