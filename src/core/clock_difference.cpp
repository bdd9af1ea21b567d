/*
 * Turns the SNTP clock error into the translated sentence the time command shows, rounded to whole
 * milliseconds.
 */
#include "core/clock_difference.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace kesto {

std::string ClockDifferenceText(double clockError) {
  const double ms = std::round(clockError * 1000.0);
  // An error under half a millisecond (0.0004 s rounds to 0) or a non-finite one reads as no
  // difference.
  if (ms == 0.0 || !std::isfinite(ms))
    return QCoreApplication::translate("kesto::ClockDifference", "Clock difference: none").toStdString();
  char seconds[64];
  // The sign only picks the sentence, so the number is unsigned: -1.2345 s gives -1235 ms,
  // "1.235", "ahead".
  std::snprintf(seconds, sizeof seconds, "%.3f", std::fabs(ms) / 1000.0);
  const QString text =
      ms > 0 ? QCoreApplication::translate("kesto::ClockDifference", "Clock difference: the local time is %1 s behind")
             : QCoreApplication::translate("kesto::ClockDifference", "Clock difference: the local time is %1 s ahead");
  return text.arg(QString::fromLatin1(seconds)).toStdString();
}

}  // namespace kesto
