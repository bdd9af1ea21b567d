#pragma once
// Setting the machine's clock. The real setter needs the right to change the
// system time (CAP_SYS_TIME); a refusal comes back as a failure with the
// system's reason, so the caller can say so instead of claiming success.
#include <memory>
#include <string>

namespace kesto {

struct ClockSetResult {
  bool ok = false;
  std::string error;  // the system's text when !ok
};

class SystemClock {
 public:
  virtual ~SystemClock() = default;
  // Sets the system clock to a local date-time (days since 1899-12-30).
  virtual ClockSetResult SetLocalTime(double localDateTime) = 0;
};

class PosixSystemClock final : public SystemClock {
 public:
  ClockSetResult SetLocalTime(double localDateTime) override;
};

std::unique_ptr<SystemClock> MakeSystemClock();

}  // namespace kesto
