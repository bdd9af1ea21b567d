#pragma once
// The seam between the system probe and the platform: raw memory and CPU figures.
// Linux reads them from /proc (probes/linux/); tests substitute fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace kesto {

// The platform's memory status, in bytes (64-bit: machines have more than 4 GiB).
struct MemoryStatus {
  std::uint32_t memoryLoad = 0;  // percent in use
  std::uint64_t physicalTotal = 0;
  std::uint64_t physicalFree = 0;
  std::uint64_t pageFileTotal = 0;
  std::uint64_t pageFileFree = 0;
  std::uint64_t virtualTotal = 0;
  std::uint64_t virtualFree = 0;
};

// Cumulative processor times in one unit of the platform's choosing:
// `idle` is the idle time of all processors, `elapsed` the time that passed,
// counted on `processors` processors together (so idle == elapsed means idle).
struct CpuTimes {
  std::uint64_t idle = 0;
  std::uint64_t elapsed = 0;
};

// The cumulative times of one logical CPU, `id` being the kernel's number of
// it: CPUs that are offline have no times, and the others keep their numbers
// (cpu3 stays 3 while cpu2 is offline).
struct CoreTimes {
  std::uint32_t id = 0;
  CpuTimes times;
};

class MachineSource {
 public:
  virtual ~MachineSource() = default;
  virtual std::optional<MemoryStatus> ReadMemory() = 0;
  virtual std::optional<CpuTimes> ReadCpuTimes() = 0;
  // How many processors `CpuTimes::elapsed` is divided among.
  virtual int ProcessorCount() = 0;

  // Whether ReadCpuTimes also reads each CPU's own times. Off at first: the
  // per-CPU lines cost a larger read and their parsing, which only a skin
  // that shows them needs.
  virtual void SetCoreTimesWanted(bool /*wanted*/) {}
  // Each online CPU's times from the last ReadCpuTimes, in the platform's
  // order; empty when they were not wanted or this source has none. Valid
  // until the next ReadCpuTimes.
  virtual std::span<const CoreTimes> LastCoreTimes() const { return {}; }
  // How many CPUs the machine is configured for (online or not): a CPU
  // numbered at or above it never has times. Nothing when not known.
  virtual std::optional<std::uint32_t> ConfiguredCoreCount() const { return std::nullopt; }
};

// The machine this program runs on.
std::unique_ptr<MachineSource> CreatePlatformMachineSource();

}  // namespace kesto
