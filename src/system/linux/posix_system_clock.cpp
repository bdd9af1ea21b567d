#include "system/system_clock.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "system/linux/timedated_clock.h"

namespace kesto {

ClockSetResult PosixSystemClock::SetUtcTime(double utcDateTime, double /*offsetSeconds*/) {
  ClockSetResult result;
  const EpochTime target = EpochFromUtcDateTime(utcDateTime);
  timespec value{};
  value.tv_sec = static_cast<std::time_t>(target.seconds);
  value.tv_nsec = target.nanoseconds;
  if (::clock_settime(CLOCK_REALTIME, &value) != 0) {
    const int error = errno;
    result.notPermitted = error == EPERM;
    result.error = error == EPERM
                       ? QCoreApplication::translate("kesto::PosixSystemClock", "No permission to change the time (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(error)))
                             .toStdString()
                       : std::string(std::strerror(error));
    return result;
  }
  result.ok = true;
  return result;
}

// The system bus is reached only when the clock is first asked about, so a
// session without one costs nothing at start.
std::unique_ptr<SystemClock> MakeSystemClock() {
  return std::make_unique<TimedatedClock>(std::make_unique<PosixSystemClock>(),
                                          [] { return QDBusConnection::systemBus(); });
}

}  // namespace kesto
