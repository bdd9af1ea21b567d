#pragma once
// The arithmetic of the machine's further sensors, kept pure so it is tested
// with tables: a file system's share in use, the sectors a disk moved between
// two readings, a battery's charge from its several ways of telling it.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kesto {

// What statvfs tells of a file system, in bytes.
struct FileSystemSpace {
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;       // free, counting the blocks kept for root
  std::uint64_t availableBytes = 0;  // free for an ordinary user
};

// Percent in use, as df counts it: used / (used + available) x 100 with
// used = total - free, so the blocks kept for root count neither as used nor
// as available. Nothing for a file system with no blocks (/proc, sysfs).
std::optional<double> DiskUsedPercent(const FileSystemSpace& space);

// Sectors moved between two readings of one disk's counter. The kernel keeps
// them in an unsigned long: 32 bits on a 32-bit kernel, where they wrap; a
// disk taken away and plugged in again starts from 0. A counter that went
// backwards by more than half the 32-bit range (a terabyte of sectors between
// two refreshes, which no disk moves) was reset: the sectors since the reset
// are its current value, never the huge modular difference.
std::uint64_t SectorDelta(std::uint64_t previous, std::uint64_t current);

// KiB per second for `sectors` of 512 bytes moved in the milliseconds from
// `lastTick` to `now` (32-bit ticks, wrapping); nothing when no time passed.
std::optional<double> SectorsKiBPerSecond(std::uint64_t sectors, std::uint32_t lastTick, std::uint32_t now);

// One battery as its power_supply folder tells it; each file may be missing.
struct BatteryReading {
  std::optional<double> capacity;               // percent
  std::optional<double> energyNow, energyFull;  // µWh
  std::optional<double> chargeNow, chargeFull;  // µAh
};

// The charge in percent, 0..100: a single battery's capacity, else its
// energy_now / energy_full, else its charge_now / charge_full. Several
// batteries are weighed by their size: their energies summed when each tells
// one, else their charges, else the mean of their capacities. Nothing when no
// battery tells anything usable.
std::optional<double> BatteryPercent(std::span<const BatteryReading> batteries);

// The number of CPUs in a kernel CPU list ("0-3,5,7-8" is 7); nothing for a
// list that is empty or garbled. A range above kMaxCpuListCount is refused.
std::optional<std::uint32_t> CpuListCount(std::string_view list);
inline constexpr std::uint32_t kMaxCpuListCount = 1u << 16;

}  // namespace kesto
