#include "core/clock_difference.h"

#include <cmath>
#include <cstdio>

namespace kesto {

std::string ClockDifferenceText(double clockError) {
  const double ms = std::round(clockError * 1000.0);
  if (ms == 0.0 || !std::isfinite(ms)) return "時刻のずれ: なし";
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.3f", std::fabs(ms) / 1000.0);
  return std::string("時刻のずれ: ローカル時間が ") + seconds + (ms > 0 ? " 秒遅れています" : " 秒進んでいます");
}

}  // namespace kesto
