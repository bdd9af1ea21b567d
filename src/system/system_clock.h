#pragma once
// Setting the machine's clock. The real setter needs the right to change the
// system time (CAP_SYS_TIME); a refusal comes back as a failure with the
// system's reason, so the caller can say so instead of claiming success.
//
// The clock is set from UTC. A local date-time is ambiguous in the hour that
// repeats when summer time ends, so converting one back could set the clock
// an hour wrong; the UTC instant never needs the time-zone rules.
#include <cstdint>
#include <memory>
#include <string>

namespace kesto {

struct ClockSetResult {
  bool ok = false;
  std::string error;  // why not, in plain words with the system's own text, when !ok
  // The refusal was for want of the right (EPERM), not a broken request:
  // someone with the right (the system's time service) may still do it.
  bool notPermitted = false;
};

// Whether the system keeps the clock right by itself. A clock kept by a time
// service is not to be set by hand: the service would fight the change, and
// the system's time service refuses it while its synchronisation is on.
struct ClockSyncState {
  bool serviceOn = false;           // a network time service is enabled
  bool kernelSynchronised = false;  // the kernel reports the clock as synchronised
  bool SystemKeepsTime() const { return serviceOn || kernelSynchronised; }
};

// An instant as the system clock counts it: since 1970-01-01 00:00 UTC.
struct EpochTime {
  std::int64_t seconds = 0;
  long nanoseconds = 0;  // 0..999999999, in whole milliseconds

  bool operator==(const EpochTime&) const = default;
};

// A UTC date-time (days since 1899-12-30 00:00 UTC) as the system clock's
// count, to the nearest millisecond. Pure arithmetic: the zone plays no part.
EpochTime EpochFromUtcDateTime(double utcDateTime);

class SystemClock {
 public:
  virtual ~SystemClock() = default;
  // Sets the system clock to a UTC date-time (days since 1899-12-30 UTC),
  // which lies offsetSeconds ahead of the clock's reading it was worked out
  // from. A setter that may have to wait (for a password) moves the clock by
  // the offset instead, so that the wait does not end up in the clock.
  virtual ClockSetResult SetUtcTime(double utcDateTime, double offsetSeconds) = 0;
  // What is known of the system's own synchronisation; nothing by default.
  virtual ClockSyncState SyncState() { return {}; }
};

// clock_settime: needs CAP_SYS_TIME.
class PosixSystemClock final : public SystemClock {
 public:
  ClockSetResult SetUtcTime(double utcDateTime, double offsetSeconds) override;
};

std::unique_ptr<SystemClock> MakeSystemClock();

}  // namespace kesto
