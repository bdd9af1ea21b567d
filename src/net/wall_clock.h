#pragma once
// Where the network clients read the time. The real clock reads the system
// clock; tests substitute one they set by hand.
#include <memory>

#include "net/date_time.h"

namespace kesto {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // The current time in UTC, broken down to the millisecond.
  virtual TimeFields UtcNow() = 0;
  // The current local time as a date-time.
  virtual double LocalNow() = 0;
};

class SystemWallClock final : public WallClock {
 public:
  TimeFields UtcNow() override;
  double LocalNow() override;
};

std::shared_ptr<WallClock> DefaultWallClock();

}  // namespace kesto
