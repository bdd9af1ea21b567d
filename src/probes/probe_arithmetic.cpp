#include "probes/probe_arithmetic.h"

namespace kesto {

std::int32_t SwapUsagePercent(std::uint64_t pageFileTotal, std::uint64_t pageFileFree) {
  if (pageFileTotal == 0) return 0;
  const double freeShare = static_cast<double>(pageFileFree) / static_cast<double>(pageFileTotal) * 100.0;
  return 100 - static_cast<std::int32_t>(freeShare);
}

std::int32_t CpuUsagePercent(double deltaIdle, double deltaElapsed, int processors) {
  if (processors < 1) processors = 1;
  const double usage = 100.0 - (deltaIdle / deltaElapsed) * 100.0 / processors + 0.5;
  // Counters that step backwards (the kernel's iowait does) must not give a
  // share outside 0..100, which every display of the value expects.
  if (!(usage > 0.0)) return 0;
  if (usage >= 100.0) return 100;
  return static_cast<std::int32_t>(usage);
}

}  // namespace kesto
