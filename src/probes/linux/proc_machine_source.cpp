#include "probes/linux/proc_machine_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "probes/linux/proc_parsers.h"

namespace kesto {
namespace {
// The address space of a 64-bit process (47 bits of user space).
constexpr std::uint64_t kUserAddressSpace = (std::uint64_t{1} << 47) - 4096;
// Enough for every field we read: /proc/stat's first line comes first, and the
// fields of /proc/meminfo we need are among its first lines.
constexpr std::size_t kReadSize = 4096;
}  // namespace

ProcMachineSource::OpenFile::OpenFile(std::string path) : path_(std::move(path)), buffer_(kReadSize, '\0') {}

ProcMachineSource::OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string_view ProcMachineSource::OpenFile::Read() {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return {};
  std::size_t filled = 0;
  while (filled < buffer_.size()) {
    const ssize_t n = ::pread(fd_, buffer_.data() + filled, buffer_.size() - filled, static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Open it again next time: the file may have been replaced.
      ::close(fd_);
      fd_ = -1;
      return {};
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return std::string_view(buffer_.data(), filled);
}

// Taken by value: its paths are moved into the readers.
// cppcheck-suppress passedByValue
ProcMachineSource::ProcMachineSource(ProcPaths paths)
    : meminfo_(std::move(paths.meminfo)), stat_(std::move(paths.stat)), statm_(std::move(paths.statm)) {}

ProcMachineSource::~ProcMachineSource() = default;

std::optional<MemoryStatus> ProcMachineSource::ReadMemory() {
  auto status = proc::ParseMeminfo(meminfo_.Read());
  if (!status) return std::nullopt;
  status->virtualTotal = kUserAddressSpace;
  if (const auto pages = proc::ParseStatmPages(statm_.Read())) {
    const std::uint64_t used = *pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    status->virtualFree = used < kUserAddressSpace ? kUserAddressSpace - used : 0;
  }
  return status;
}

std::optional<CpuTimes> ProcMachineSource::ReadCpuTimes() { return proc::ParseStatCpu(stat_.Read()); }

std::unique_ptr<MachineSource> CreatePlatformMachineSource() { return std::make_unique<ProcMachineSource>(); }

}  // namespace kesto
