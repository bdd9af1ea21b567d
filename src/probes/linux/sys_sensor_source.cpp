#include "probes/linux/sys_sensor_source.h"

#include <sys/statvfs.h>

#include <limits>

#include "probes/linux/mount_table.h"
#include "probes/linux/proc_diskstats.h"
#include "probes/linux/proc_file.h"
#include "probes/linux/proc_sensors.h"
#include "probes/linux/sys_cpufreq.h"
#include "probes/linux/sys_hwmon.h"
#include "probes/linux/sys_power_supply.h"
#include "probes/sensor_source.h"

namespace kesto {
namespace {

constexpr double kPercentFullScale = 100;

std::uint64_t Bytes(std::uint64_t blocks, std::uint64_t blockSize) {
  std::uint64_t bytes = 0;
  if (__builtin_mul_overflow(blocks, blockSize, &bytes)) return std::numeric_limits<std::uint64_t>::max();
  return bytes;
}

class DiskUsedReader final : public SensorReader {
 public:
  DiskUsedReader(std::string path, FileSystemSpaceQuery space) : path_(std::move(path)), space_(std::move(space)) {}

  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    const auto space = space_(path_);
    if (!space) return std::nullopt;
    return DiskUsedPercent(*space);
  }
  std::optional<double> FullScale() const override { return kPercentFullScale; }

 private:
  std::string path_;
  FileSystemSpaceQuery space_;
};

}  // namespace

std::optional<FileSystemSpace> QueryFileSystemSpace(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  const std::uint64_t blockSize = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  return FileSystemSpace{Bytes(info.f_blocks, blockSize), Bytes(info.f_bfree, blockSize),
                         Bytes(info.f_bavail, blockSize)};
}

LinuxSensorSource::LinuxSensorSource(SensorPaths paths, FileSystemSpaceQuery space)
    : paths_(std::move(paths)), space_(std::move(space)) {}

// A skin may name any path: one on a network file system is refused
// before the file system is asked, for its server may never answer.
bool LinuxSensorSource::OnNetworkFileSystem(const std::string& path) const {
  proc::ProcTextFile mountinfo(paths_.proc + "/self/mountinfo");
  const auto text = mountinfo.Read();
  if (!text) return false;  // nothing to go by: the file system is asked
  const auto type = proc::MountTypeOf(*text, path);
  return type && proc::IsNetworkFileSystem(*type);
}

// The read and the write rate share one table while either is open.
std::shared_ptr<proc::DiskstatsTable> LinuxSensorSource::Diskstats() {
  std::shared_ptr<proc::DiskstatsTable> table = diskstats_.lock();
  if (table == nullptr) {
    table = proc::OpenDiskstats(paths_.proc, paths_.sys);
    diskstats_ = table;
  }
  return table;
}

std::unique_ptr<SensorReader> LinuxSensorSource::Open(const SensorName& name) {
  switch (name.kind) {
    case SensorKind::freq: return proc::OpenFrequency(paths_.proc, paths_.sys);
    case SensorKind::temp: return proc::OpenTemperature(paths_.sys, name.argument);
    case SensorKind::battery: return proc::OpenBattery(paths_.sys);
    case SensorKind::ac: return proc::OpenAc(paths_.sys);
    case SensorKind::diskUsed: {
      // A path relative to the program's folder of the moment means nothing
      // to a skin; no path is the root file system.
      const std::string path = name.argument.empty() ? "/" : name.argument;
      if (path.front() != '/' || !space_ || OnNetworkFileSystem(path) || !space_(path)) return nullptr;
      return std::make_unique<DiskUsedReader>(path, space_);
    }
    case SensorKind::diskRead: return proc::OpenDiskRate(Diskstats(), proc::DiskDirection::read);
    case SensorKind::diskWrite: return proc::OpenDiskRate(Diskstats(), proc::DiskDirection::write);
    case SensorKind::load1: return proc::OpenLoadAverage(paths_.proc, 0, proc::OnlineCpuCount(paths_.sys));
    case SensorKind::load5: return proc::OpenLoadAverage(paths_.proc, 1, proc::OnlineCpuCount(paths_.sys));
    case SensorKind::load15: return proc::OpenLoadAverage(paths_.proc, 2, proc::OnlineCpuCount(paths_.sys));
    case SensorKind::procs: return proc::OpenProcessCount(paths_.proc);
    case SensorKind::uptimeHours: return proc::OpenUptimeHours(paths_.proc);
    case SensorKind::cpuCore:
    case SensorKind::netIn:
    case SensorKind::netOut:
      // Served by the system probe and the network monitor.
      return nullptr;
  }
  return nullptr;
}

std::unique_ptr<SensorSource> CreatePlatformSensorSource() { return std::make_unique<LinuxSensorSource>(); }

}  // namespace kesto
