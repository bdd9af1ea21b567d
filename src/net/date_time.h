#pragma once
// The program's date-time: a double counting days since 1899-12-30 00:00, the
// fraction being the time of day (1900-01-01 00:00 is day 2.0).
#include <stdexcept>

namespace kesto {

// A broken-down calendar time (proleptic Gregorian).
struct TimeFields {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Thrown for a calendar time outside the encodable range; message "Encode Error".
class EEncodeError : public std::runtime_error {
 public:
  EEncodeError() : std::runtime_error("Encode Error") {}
};

// Year 1..9999, month 1..12, a day that exists, hour <= 23, minute and second
// <= 59, millisecond <= 999; anything else throws EEncodeError.
double EncodeDateTime(const TimeFields& fields);
// The inverse, rounded to the nearest millisecond.
TimeFields DecodeDateTime(double dateTime);

}  // namespace kesto
