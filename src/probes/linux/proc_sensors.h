#pragma once
// The sensors /proc tells as plain texts: the load averages, the uptime and
// the number of processes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "probes/sensor_source.h"

namespace kesto::proc {

// The load average over 1, 5 or 15 minutes (`field` 0, 1, 2) from
// /proc/loadavg; its full scale is `cpus` (nothing when unknown).
std::unique_ptr<SensorReader> OpenLoadAverage(const std::string& proc, int field, std::optional<std::uint32_t> cpus);

// Hours since boot, from /proc/uptime.
std::unique_ptr<SensorReader> OpenUptimeHours(const std::string& proc);

// The number of processes: the numeric folders of /proc, counted without
// reading any of them. The folder stays open and is listed afresh each time.
std::unique_ptr<SensorReader> OpenProcessCount(const std::string& proc);

}  // namespace kesto::proc
