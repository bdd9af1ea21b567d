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
  std::string error;  // the system's text when !ok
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
  // Sets the system clock to a UTC date-time (days since 1899-12-30 UTC).
  virtual ClockSetResult SetUtcTime(double utcDateTime) = 0;
};

class PosixSystemClock final : public SystemClock {
 public:
  ClockSetResult SetUtcTime(double utcDateTime) override;
};

std::unique_ptr<SystemClock> MakeSystemClock();

}  // namespace kesto
