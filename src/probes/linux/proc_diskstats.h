#pragma once
// Disk activity from /proc/diskstats, over whole disks only: a row counts
// when its name is a folder of /sys/block with a `device` link (sd*, nvme*n*,
// vd*, mmcblk*...). Partitions, loop, ram, zram, dm-* and md* devices have
// none, so a layered device's sectors are not counted twice. The disks are
// found once, when the sensor is opened.
#include <memory>
#include <string>
#include <vector>

#include "probes/sensor_source.h"

namespace kesto::proc {

// The whole disks of the machine, sorted by name.
std::vector<std::string> FindWholeDisks(const std::string& sys);

enum class DiskDirection { read, write };

// KiB per second read from or written to the whole disks, summed; nullptr
// when the machine shows no whole disk or no diskstats.
std::unique_ptr<SensorReader> OpenDiskRate(const std::string& proc, const std::string& sys, DiskDirection direction);

}  // namespace kesto::proc
