#pragma once
// The machine's figures from /proc. The files stay open and their buffers are
// reused, so a refresh costs a few system calls and no allocation.
#include <string>
#include <string_view>

#include "probes/linux/proc_file.h"

#include "probes/machine_source.h"

namespace kesto {

struct ProcPaths {
  std::string meminfo = "/proc/meminfo";
  std::string stat = "/proc/stat";
  std::string statm = "/proc/self/statm";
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

 private:
  // The text of a file from its start, at most kReadSize bytes, or empty.
  static std::string_view Text(proc::ProcTextFile& file);

  proc::ProcTextFile meminfo_;
  proc::ProcTextFile stat_;
  proc::ProcTextFile statm_;
};

}  // namespace kesto
