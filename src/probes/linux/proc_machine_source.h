#pragma once
// The machine's figures from /proc. The files stay open and their buffers are
// reused, so a refresh costs a few system calls and no allocation.
#include <string>
#include <string_view>
#include <vector>

#include "probes/linux/proc_file.h"

#include "probes/machine_source.h"

namespace kesto {

struct ProcPaths {
  std::string meminfo = "/proc/meminfo";
  std::string stat = "/proc/stat";
  std::string statm = "/proc/self/statm";
  // The CPU numbers the kernel may ever use ("0-63"): a CPU's line in
  // /proc/stat has one of them.
  std::string cpuPossible = "/sys/devices/system/cpu/possible";
};

class ProcMachineSource final : public MachineSource {
 public:
  explicit ProcMachineSource(ProcPaths paths = {});
  ~ProcMachineSource() override;
  ProcMachineSource(const ProcMachineSource&) = delete;
  ProcMachineSource& operator=(const ProcMachineSource&) = delete;

  std::optional<MemoryStatus> ReadMemory() override;
  std::optional<CpuTimes> ReadCpuTimes() override;
  // The "cpu" line of /proc/stat already sums all processors.
  int ProcessorCount() override { return 1; }
  // Wanted, /proc/stat is read far enough for every CPU's line.
  void SetCoreTimesWanted(bool wanted) override;
  std::span<const CoreTimes> LastCoreTimes() const override { return cores_; }
  // The highest possible CPU number + 1 (the C library's count of
  // configured CPUs when the kernel does not say).
  std::optional<std::uint32_t> ConfiguredCoreCount() const override;

 private:
  // The text of a file from its start, at most kReadSize bytes, or empty.
  static std::string_view Text(proc::ProcTextFile& file);

  proc::ProcTextFile meminfo_;
  proc::ProcTextFile stat_;
  proc::ProcTextFile statm_;
  std::string cpuPossiblePath_;
  mutable std::optional<std::uint32_t> configuredCores_;  // read once
  bool coresWanted_ = false;
  std::vector<CoreTimes> cores_;
};

}  // namespace kesto
