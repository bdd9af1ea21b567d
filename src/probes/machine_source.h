#pragma once
// The seam between the system probe and the platform: raw memory and CPU figures.
// Linux reads them from /proc (probes/linux/); tests substitute fakes.
#include <cstdint>
#include <memory>
#include <optional>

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

class MachineSource {
 public:
  virtual ~MachineSource() = default;
  virtual std::optional<MemoryStatus> ReadMemory() = 0;
  virtual std::optional<CpuTimes> ReadCpuTimes() = 0;
  // How many processors `CpuTimes::elapsed` is divided among.
  virtual int ProcessorCount() = 0;
};

// The machine this program runs on.
std::unique_ptr<MachineSource> CreatePlatformMachineSource();

}  // namespace kesto
