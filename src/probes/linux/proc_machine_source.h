#pragma once
// The machine's figures from /proc. The files stay open and are read with
// pread, so a refresh costs three system calls and no allocation.
#include <string>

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
  class OpenFile {
   public:
    explicit OpenFile(std::string path);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // The file's text from its start (up to the buffer's size), or empty.
    std::string_view Read();

   private:
    std::string path_;
    int fd_ = -1;
    std::string buffer_;
  };

  OpenFile meminfo_;
  OpenFile stat_;
  OpenFile statm_;
};

}  // namespace kesto
