#pragma once
// Setting the clock for a user without the right to: the clock is first set
// directly (clock_settime), and only when the kernel refuses for want of
// CAP_SYS_TIME is systemd-timedated asked over the system bus, so that polkit
// can ask the user for a password. Trying first and asking second, rather
// than looking at the process's capabilities beforehand, keeps the one rule
// the kernel applies (also for a capability given by a file or a container)
// and costs nothing: a refused clock_settime changes nothing.
//
// timedated is asked to move the clock by the measured offset (SetTime with
// relative = true), not to set an instant: polkit's password prompt can stay
// open for a long time, and the clock then shows the server's time as of the
// moment the user agreed, not as of the moment the question was sent.
#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "system/system_clock.h"

namespace kesto {

class TimedatedClock final : public SystemClock {
 public:
  // `systemBus` is called when timedated is first needed; tests hand in a
  // private bus.
  TimedatedClock(std::unique_ptr<SystemClock> direct, std::function<QDBusConnection()> systemBus);

  ClockSetResult SetUtcTime(double utcDateTime, double offsetSeconds) override;
  // timedated's NTP (a time service is enabled) and NTPSynchronized (the
  // kernel says the clock is synchronised); a property that cannot be read
  // counts as off.
  ClockSyncState SyncState() override;

 private:
  ClockSetResult AskTimedated(double offsetSeconds, const std::string& directError);
  QDBusConnection Bus();

  std::unique_ptr<SystemClock> direct_;
  std::function<QDBusConnection()> systemBus_;
};

// timedated's refusal of SetTime (the D-Bus error's name and text) in plain
// words that name the reason.
std::string DescribeTimedatedRefusal(const QString& errorName, const QString& errorMessage);

}  // namespace kesto
