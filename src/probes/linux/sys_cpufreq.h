#pragma once
// The CPUs' frequency and number. The frequency is the mean of the online
// CPUs' scaling_cur_freq (cpufreq, in kHz); a machine without cpufreq (most
// virtual machines) gives the mean of /proc/cpuinfo's "cpu MHz" lines.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "probes/sensor_source.h"

namespace kesto::proc {

// MHz; its full scale is the highest cpuinfo_max_freq when cpufreq tells it.
// nullptr when neither cpufreq nor /proc/cpuinfo tells a frequency.
std::unique_ptr<SensorReader> OpenFrequency(const std::string& proc, const std::string& sys);

// The number of online CPUs (/sys/devices/system/cpu/online), or nothing.
std::optional<std::uint32_t> OnlineCpuCount(const std::string& sys);

}  // namespace kesto::proc
