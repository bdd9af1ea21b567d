/*
 * Reads CLOCK_REALTIME and breaks it into fields: in UTC for UtcNow, and in the local zone for
 * LocalNow, which then encodes them as a date-time. Each call reads the clock afresh.
 */
#include "net/wall_clock.h"

#include <ctime>

namespace kesto {

namespace {

TimeFields Fields(const std::tm& tm, long nanoseconds) {
  TimeFields f;
  f.year = tm.tm_year + 1900;
  f.month = tm.tm_mon + 1;
  f.day = tm.tm_mday;
  f.hour = tm.tm_hour;
  f.minute = tm.tm_min;
  // A leap second (60) is folded into the last ordinary second of the minute.
  f.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  // The value is truncated, not rounded: 999999999 ns gives millisecond 999.
  f.millisecond = static_cast<int>(nanoseconds / 1000000);
  return f;
}

}  // namespace

TimeFields SystemWallClock::UtcNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  ::gmtime_r(&now.tv_sec, &tm);
  return Fields(tm, now.tv_nsec);
}

double SystemWallClock::LocalNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  ::localtime_r(&now.tv_sec, &tm);
  return EncodeDateTime(Fields(tm, now.tv_nsec));
}

// Each call returns a new SystemWallClock.
std::shared_ptr<WallClock> DefaultWallClock() { return std::make_shared<SystemWallClock>(); }

}  // namespace kesto
