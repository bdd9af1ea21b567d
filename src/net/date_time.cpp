/*
 * Converts between calendar fields and the program's day-count double by counting days from
 * 0001-01-01 under the Gregorian leap rule, then shifting that count by a fixed offset so that
 * 1899-12-30 falls on day 0. Encoding checks every field first, then adds the whole days and the
 * time of day as a fraction. Decoding rounds to whole milliseconds once, then takes off the time
 * of day, 400-year cycles, single years and months in turn.
 */
#include "net/date_time.h"

#include <cmath>

namespace kesto {

namespace {

constexpr int kDaysBefore0001 = 693594;  // days from 0001-01-01 to 1899-12-30, less one
constexpr double kMsPerDay = 86400000.0;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

double EncodeDateTime(const TimeFields& f) {
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > DaysInMonth(f.year, f.month) ||
      f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59 ||
      f.millisecond < 0 || f.millisecond > 999) {
    throw EEncodeError();
  }
  int dayOfYear = f.day;
  for (int month = 1; month < f.month; ++month) dayOfYear += DaysInMonth(f.year, month);
  const int y = f.year - 1;
  // Days up to the end of year y plus the day of the year; for 1900-01-01, y = 1899 gives 693595 +
  // 1 - 693594 = 2.
  const int days = y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - kDaysBefore0001;
  const double time = ((f.hour * 60.0 + f.minute) * 60.0 + f.second) * 1000.0 + f.millisecond;  // ms of the day
  return days + time / kMsPerDay;
}

TimeFields DecodeDateTime(double dateTime) {
  // Whole milliseconds since 0001-01-01 avoid carrying rounding into the date.
  const long long totalMs = std::llround((dateTime + kDaysBefore0001 - 1) * kMsPerDay);
  long long dayNumber = totalMs / 86400000;  // 0 = 0001-01-01
  long long msOfDay = totalMs % 86400000;
  TimeFields f;
  f.millisecond = static_cast<int>(msOfDay % 1000);
  msOfDay /= 1000;
  f.second = static_cast<int>(msOfDay % 60);
  f.minute = static_cast<int>(msOfDay / 60 % 60);
  f.hour = static_cast<int>(msOfDay / 3600);
  int year = 1;
  const long long per400 = 146097;
  // Each 400-year cycle has 146097 days, so whole cycles are skipped before the loop walks single
  // years.
  year += static_cast<int>(dayNumber / per400) * 400;
  dayNumber %= per400;
  while (true) {
    const int length = IsLeapYear(year) ? 366 : 365;
    if (dayNumber < length) break;
    dayNumber -= length;
    ++year;
  }
  int month = 1;
  while (dayNumber >= DaysInMonth(year, month)) {
    dayNumber -= DaysInMonth(year, month);
    ++month;
  }
  f.year = year;
  f.month = month;
  f.day = static_cast<int>(dayNumber) + 1;
  return f;
}

}  // namespace kesto
