#pragma once
// Parsers of /proc texts; they take the text and never read past it, and give
// nullopt when a needed field is missing or not a number.
#include <optional>
#include <string_view>

#include "probes/machine_source.h"

namespace kesto::proc {

// /proc/meminfo: MemTotal, MemAvailable (MemFree when the kernel is too old to
// have it), SwapTotal and SwapFree, in kB. The virtual fields are left at 0.
std::optional<MemoryStatus> ParseMeminfo(std::string_view text);

// The first line of /proc/stat ("cpu  user nice system idle iowait irq softirq
// steal ..."), in clock ticks of all processors together: idle + iowait against
// the sum of the first eight fields (guest time is already part of user time).
std::optional<CpuTimes> ParseStatCpu(std::string_view text);

// The first field of /proc/self/statm: the process's virtual size in pages.
std::optional<std::uint64_t> ParseStatmPages(std::string_view text);

}  // namespace kesto::proc
