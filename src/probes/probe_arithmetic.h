#pragma once
// The probe's arithmetic, kept pure so it is tested with tables.
#include <cstdint>

namespace kesto {

// Percent of page file in use: 100 - truncate(free / total * 100).
// A zero total (no swap at all) gives 0.
std::int32_t SwapUsagePercent(std::uint64_t pageFileTotal, std::uint64_t pageFileFree);

// CPU usage over one interval: truncate(100 - idle/elapsed * 100 / processors + 0.5).
// `deltaElapsed` must not be 0.
std::int32_t CpuUsagePercent(double deltaIdle, double deltaElapsed, int processors);

}  // namespace kesto
