#pragma once
// The machine's further sensors on Linux, read from /proc and /sys (both
// roots injectable, so that tests read captured trees) and, for a file
// system's use, from statvfs through a seam. Each sensor is looked for once,
// when it is opened; one the machine lacks gives no reader. The CPU cores and
// the interfaces are not served here: the system probe and the network
// monitor read them from the tables they already fetch.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "probes/sensor_arithmetic.h"
#include "probes/sensor_source.h"

namespace kesto {
namespace proc {
class DiskstatsTable;
}  // namespace proc

struct SensorPaths {
  std::string proc = "/proc";
  std::string sys = "/sys";
};

// The space of the file system holding `path`, or nothing when it cannot be
// asked (no such path).
using FileSystemSpaceQuery = std::function<std::optional<FileSystemSpace>(const std::string& path)>;

// statvfs(2). A path on a network file system whose server is gone could
// keep it waiting: such paths are refused before it is called.
std::optional<FileSystemSpace> QueryFileSystemSpace(const std::string& path);

class LinuxSensorSource final : public SensorSource {
 public:
  explicit LinuxSensorSource(SensorPaths paths = {}, FileSystemSpaceQuery space = QueryFileSystemSpace);

  std::unique_ptr<SensorReader> Open(const SensorName& name) override;

 private:
  bool OnNetworkFileSystem(const std::string& path) const;
  std::shared_ptr<proc::DiskstatsTable> Diskstats();

  SensorPaths paths_;
  FileSystemSpaceQuery space_;
  std::weak_ptr<proc::DiskstatsTable> diskstats_;
};

}  // namespace kesto
