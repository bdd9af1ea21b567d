#pragma once
// Parsers of the texts the sensors read from /proc and /sys. They take the
// text and never read past it; a field that is missing, garbled or cut short
// gives nothing, never a made-up number.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::proc {

// A sysfs attribute's text without its trailing newline and blanks (sysfs
// ends every value with '\n'); only its first line counts.
std::string_view AttributeText(std::string_view text);

// A sysfs attribute holding one whole number ("52000\n", "-5000\n").
std::optional<std::int64_t> ParseAttributeInteger(std::string_view text);

// A plain decimal number as the kernel prints it: digits, optionally '.'
// and more digits ("0.52", "46709.47", "2599.998"). No sign, no exponent.
std::optional<double> ParseDecimal(std::string_view word);

// /proc/loadavg ("0.16 1.03 1.75 2/129 12710"): the average over 1, 5 or 15
// minutes for `field` 0, 1 or 2.
std::optional<double> ParseLoadAverage(std::string_view text, int field);

// /proc/uptime ("46709.47 17549.04"): the seconds since boot.
std::optional<double> ParseUptimeSeconds(std::string_view text);

// /proc/cpuinfo: the mean of its "cpu MHz" lines, one per logical CPU.
std::optional<double> ParseCpuinfoMeanMHz(std::string_view text);

// One row of /proc/diskstats: the device and its sectors read and written
// (the 3rd and 7th counters after the name). The name views the text.
struct DiskstatsRow {
  std::string_view name;
  std::uint64_t sectorsRead = 0;
  std::uint64_t sectorsWritten = 0;
};

// The rows of /proc/diskstats into `rows` (cleared first, its storage kept
// so that a refresh allocates nothing); a garbled or cut row is left out.
// With `only` given, the rows of other devices are passed over before their
// counters are read: a machine has many partitions and loop devices.
void ParseDiskstats(std::string_view text, std::vector<DiskstatsRow>& rows, std::span<const std::string> only = {});

}  // namespace kesto::proc
