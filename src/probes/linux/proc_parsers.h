#pragma once
// Parsers of /proc texts; they take the text and never read past it, and give
// nullopt when a needed field is missing or not a number.
#include <optional>
#include <string_view>
#include <vector>

#include "probes/machine_source.h"

namespace kesto::proc {

// /proc/meminfo: MemTotal, MemAvailable (MemFree when the kernel is too old to
// have it), SwapTotal and SwapFree, in kB. The virtual fields are left at 0.
std::optional<MemoryStatus> ParseMeminfo(std::string_view text);

// The first line of /proc/stat ("cpu  user nice system idle iowait irq softirq
// steal ..."), in clock ticks of all processors together: idle + iowait against
// the sum of the first eight fields (guest time is already part of user time).
std::optional<CpuTimes> ParseStatCpu(std::string_view text);

// The per-CPU lines of /proc/stat that follow the first ("cpu0 ...", "cpu3
// ..."), into `cores` (cleared first, its storage reused), with the CPU's
// number and its times counted as ParseStatCpu counts them. A line with too
// few fields is left out; so is one the text does not end with a newline
// (a text cut short at the read limit).
void ParseStatCores(std::string_view text, std::vector<CoreTimes>& cores);

// The highest CPU number of a kernel CPU list ("0-63", "0,2-5,8", "0"):
// its last number. Nothing when the text ends in anything else or the
// number does not fit 32 bits minus one.
std::optional<std::uint32_t> ParseCpuListHighest(std::string_view text);

// The first field of /proc/self/statm: the process's virtual size in pages.
std::optional<std::uint64_t> ParseStatmPages(std::string_view text);

}  // namespace kesto::proc
