#pragma once
// The names of the sensors a skin or the tray can show beside the classic
// figures: "cpu3", "freq", "temp", "temp:Tctl", "battery", "ac",
// "disk_used:/home", "disk_read", "disk_write", "load1", "load5", "load15",
// "procs", "uptime_h", "net_in:eth0", "net_out:wlan0". The word before the
// colon is read in any letter case; what follows it (a sensor label, a path,
// an interface name) is kept as written, since paths and interface names
// tell case apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

enum class SensorKind : std::uint8_t {
  cpuCore,    // usage of one logical CPU, percent
  freq,       // CPU frequency, MHz
  temp,       // temperature, degrees Celsius
  battery,    // charge, percent
  ac,         // 1 on mains, 0 on battery
  diskUsed,   // percent of a file system in use
  diskRead,   // KiB read per second, whole disks
  diskWrite,  // KiB written per second, whole disks
  load1,      // load average over 1, 5 and 15 minutes
  load5,
  load15,
  procs,        // number of processes
  uptimeHours,  // hours since boot
  netIn,        // receive speed of a named interface, KiB per second
  netOut,       // send speed of a named interface, KiB per second
};

struct SensorName {
  SensorKind kind = SensorKind::freq;
  std::uint32_t core = 0;  // cpuCore: which logical CPU
  // temp: the sensor's label (empty: the CPU package); diskUsed: the mount
  // path (absolute); netIn/netOut: the interface. Empty for the others.
  std::string argument;

  bool operator==(const SensorName&) const = default;
};

// The highest logical CPU a name may ask for.
inline constexpr std::uint32_t kMaxSensorCore = 4095;
// The longest argument taken (a label, a path, an interface name).
inline constexpr std::size_t kMaxSensorArgument = 255;

// The sensor a data word names, or nothing. The classic words ("cpu",
// "net_in", "net_out" without an interface, "mem_free", ...) are not
// sensors: they name the figures the gadget always had.
std::optional<SensorName> ParseSensorName(std::string_view word);

// The value a gauge of this kind shows as full when the kind itself says
// it: 100 for percentages and for degrees Celsius, 1 for the mains flag.
// Nothing for the others, whose top depends on the machine (the highest
// frequency, the number of CPUs) or on what was seen (rates, counts).
std::optional<double> NaturalFullScale(SensorKind kind);

// The name as a skin writes it: the word in lower case, then ":" and the
// argument where there is one.
std::string SensorNameText(const SensorName& name);

}  // namespace kesto
