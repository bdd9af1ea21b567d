#include "system/system_clock.h"

#include <cmath>

namespace kesto {

namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1970-01-01 as a date-time
constexpr double kMsPerDay = 86400000.0;

}  // namespace

EpochTime EpochFromUtcDateTime(double utcDateTime) {
  const long long ms = std::llround((utcDateTime - kUnixEpochDay) * kMsPerDay);
  // Floor division, so that an instant before 1970 keeps its milliseconds positive.
  long long seconds = ms / 1000;
  long long rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  return EpochTime{seconds, static_cast<long>(rest) * 1000000L};
}

}  // namespace kesto
