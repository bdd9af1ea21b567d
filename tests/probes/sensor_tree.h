#pragma once
// The captured /proc and /sys trees of tests/fixtures/sensors, read in place
// or copied into a test's own folder to be spoilt there.
#include <filesystem>
#include <fstream>
#include <string>

#include "probes/linux/sys_sensor_source.h"
#include "support/temp_dir.h"

namespace kesto::test {

inline std::string SensorTree(const std::string& machine) { return KESTO_FIXTURES "/sensors/" + machine; }

inline SensorPaths TreePaths(const std::string& root) { return {root + "/proc", root + "/sys"}; }

// A copy of a captured tree in a folder of the test's own.
class SensorTreeCopy {
 public:
  explicit SensorTreeCopy(const std::string& machine) {
    std::filesystem::copy(SensorTree(machine), dir_.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }
  std::string Root() const { return dir_.Path(); }
  SensorPaths Paths() const { return TreePaths(dir_.Path()); }
  std::string Path(const std::string& relative) const { return dir_.File(relative); }

  // Writes the file in place (the same inode, as the kernel changes a value
  // under a file the reader keeps open).
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove_all(Path(relative)); }
  // A folder where the file was: opening it works, reading it fails, even
  // for root (whom a mode of 000 does not stop).
  void MakeUnreadable(const std::string& relative) const {
    Remove(relative);
    std::filesystem::create_directory(Path(relative));
  }

 private:
  TempDir dir_;
};

}  // namespace kesto::test
