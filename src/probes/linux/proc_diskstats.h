#pragma once
// Disk activity from /proc/diskstats, over whole disks only: a row counts
// when its name is a folder of /sys/block with a `device` link (sd*, nvme*n*,
// vd*, mmcblk*...). Partitions, loop, ram, zram, dm-* and md* devices have
// none, so a layered device's sectors are not counted twice. The disks are
// found once, when the sensor is opened.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "probes/linux/sensor_text.h"
#include "probes/sensor_source.h"

namespace kesto::proc {

class ProcTextFile;

// The whole disks of the machine, sorted by name.
std::vector<std::string> FindWholeDisks(const std::string& sys);

enum class DiskDirection { read, write };

// /proc/diskstats as the disk sensors read it: the whole disks' rows, read
// at most once per refresh however many sensors ask (the read rate and the
// write rate come from the same rows).
class DiskstatsTable {
 public:
  DiskstatsTable(std::string path, std::vector<std::string> disks);
  ~DiskstatsTable();
  DiskstatsTable(const DiskstatsTable&) = delete;
  DiskstatsTable& operator=(const DiskstatsTable&) = delete;

  // The whole disks' rows at `tickMs`, read afresh unless they were read at
  // that tick already; nullptr when the table cannot be read.
  const std::vector<DiskstatsRow>* RowsAt(std::uint32_t tickMs);
  const std::vector<std::string>& Disks() const { return disks_; }

 private:
  std::unique_ptr<ProcTextFile> file_;
  std::vector<std::string> disks_;
  std::vector<DiskstatsRow> rows_;
  std::optional<std::uint32_t> readAt_;  // the tick of the rows held
  bool readable_ = false;
};

// The table of this machine; nullptr when it shows no whole disk or no
// diskstats.
std::shared_ptr<DiskstatsTable> OpenDiskstats(const std::string& proc, const std::string& sys);

// KiB per second read from or written to the whole disks, summed.
std::unique_ptr<SensorReader> OpenDiskRate(std::shared_ptr<DiskstatsTable> table, DiskDirection direction);

}  // namespace kesto::proc
