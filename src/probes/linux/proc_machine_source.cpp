#include "probes/linux/proc_machine_source.h"

#include <unistd.h>

#include "probes/linux/proc_parsers.h"

namespace kesto {
namespace {
// The address space of a 64-bit process (47 bits of user space).
constexpr std::uint64_t kUserAddressSpace = (std::uint64_t{1} << 47) - 4096;
// Enough for every field we read: /proc/stat's first line comes first, and the
// fields of /proc/meminfo we need are among its first lines.
constexpr std::size_t kReadSize = 4096;
}  // namespace

std::string_view ProcMachineSource::Text(proc::ProcTextFile& file) { return file.Read().value_or(std::string_view{}); }

// Taken by value: its paths are moved into the readers.
// cppcheck-suppress passedByValue
ProcMachineSource::ProcMachineSource(ProcPaths paths)
    : meminfo_(std::move(paths.meminfo), kReadSize),
      stat_(std::move(paths.stat), kReadSize),
      statm_(std::move(paths.statm), kReadSize) {}

ProcMachineSource::~ProcMachineSource() = default;

std::optional<MemoryStatus> ProcMachineSource::ReadMemory() {
  auto status = proc::ParseMeminfo(Text(meminfo_));
  if (!status) return std::nullopt;
  status->virtualTotal = kUserAddressSpace;
  if (const auto pages = proc::ParseStatmPages(Text(statm_))) {
    const std::uint64_t used = *pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    status->virtualFree = used < kUserAddressSpace ? kUserAddressSpace - used : 0;
  }
  return status;
}

std::optional<CpuTimes> ProcMachineSource::ReadCpuTimes() { return proc::ParseStatCpu(Text(stat_)); }

std::unique_ptr<MachineSource> CreatePlatformMachineSource() { return std::make_unique<ProcMachineSource>(); }

}  // namespace kesto
