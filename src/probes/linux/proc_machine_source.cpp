#include "probes/linux/proc_machine_source.h"

#include <unistd.h>

#include <algorithm>

#include "probes/linux/proc_parsers.h"

namespace kesto {
namespace {
// The address space of a 64-bit process (47 bits of user space).
constexpr std::uint64_t kUserAddressSpace = (std::uint64_t{1} << 47) - 4096;
// Enough for every field we read: /proc/stat's first line comes first, and the
// fields of /proc/meminfo we need are among its first lines.
constexpr std::size_t kReadSize = 4096;
// Room for one per-CPU line of /proc/stat: "cpu" and a number, then ten
// counters of up to 20 digits each, blanks and the newline.
constexpr std::size_t kCoreLineSize = 256;
}  // namespace

std::string_view ProcMachineSource::Text(proc::ProcTextFile& file) { return file.Read().value_or(std::string_view{}); }

// Taken by value: its paths are moved into the readers.
// cppcheck-suppress passedByValue
ProcMachineSource::ProcMachineSource(ProcPaths paths)
    : meminfo_(std::move(paths.meminfo), kReadSize),
      stat_(std::move(paths.stat), kReadSize),
      statm_(std::move(paths.statm), kReadSize),
      cpuPossiblePath_(std::move(paths.cpuPossible)) {}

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

std::optional<CpuTimes> ProcMachineSource::ReadCpuTimes() {
  const std::string_view text = Text(stat_);
  if (coresWanted_) proc::ParseStatCores(text, cores_);
  return proc::ParseStatCpu(text);
}

void ProcMachineSource::SetCoreTimesWanted(bool wanted) {
  if (wanted == coresWanted_) return;
  coresWanted_ = wanted;
  cores_.clear();
  // The per-CPU lines follow the total one, before the long interrupt
  // counts: read as far as the last of them, and no further, then back to
  // the first line alone once they are no longer wanted.
  std::size_t limit = kReadSize;
  if (wanted) {
    const std::size_t lines = std::size_t{ConfiguredCoreCount().value_or(1)} + 1;
    limit = std::max(kReadSize, lines * kCoreLineSize);
  }
  stat_.SetLimit(limit);
}

std::optional<std::uint32_t> ProcMachineSource::ConfiguredCoreCount() const {
  if (configuredCores_) return configuredCores_;
  proc::ProcTextFile possible(cpuPossiblePath_, 4096);
  if (const auto highest = proc::ParseCpuListHighest(possible.Read().value_or(std::string_view{})))
    configuredCores_ = *highest + 1;
  else if (const long count = ::sysconf(_SC_NPROCESSORS_CONF); count >= 1)
    configuredCores_ = static_cast<std::uint32_t>(count);
  return configuredCores_;
}

std::unique_ptr<MachineSource> CreatePlatformMachineSource() { return std::make_unique<ProcMachineSource>(); }

}  // namespace kesto
