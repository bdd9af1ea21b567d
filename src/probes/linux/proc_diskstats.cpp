#include "probes/linux/proc_diskstats.h"

#include <algorithm>

#include "probes/linux/proc_file.h"
#include "probes/linux/sensor_text.h"
#include "probes/linux/sys_folder.h"
#include "probes/sensor_arithmetic.h"

namespace kesto::proc {
namespace {

// A machine with thousands of loop devices still has a diskstats well below this.
constexpr std::size_t kDiskstatsLimit = std::size_t{4} << 20;

class DiskRateReader final : public SensorReader {
 public:
  DiskRateReader(std::shared_ptr<DiskstatsTable> table, DiskDirection direction)
      : table_(std::move(table)), direction_(direction) {
    for (const std::string& name : table_->Disks()) disks_.push_back({name, 0, false});
  }

  std::optional<double> Read(std::uint32_t tickMs) override {
    // A second read within the same tick tells no speed; the baseline stays,
    // so the sectors moved meanwhile count in the next figure.
    if (hasBaseline_ && tickMs == lastTick_) return std::nullopt;
    const std::vector<DiskstatsRow>* rows = table_->RowsAt(tickMs);
    if (rows == nullptr) return std::nullopt;
    // Each disk's own difference, so a disk that goes away or comes back
    // moves the sum by what it moved, not by its whole counter.
    std::uint64_t sectors = 0;
    bool any = false;
    for (Disk& disk : disks_) {
      const auto row =
          std::find_if(rows->begin(), rows->end(), [&](const DiskstatsRow& r) { return r.name == disk.name; });
      if (row == rows->end()) {
        disk.known = false;
        continue;
      }
      const std::uint64_t count = direction_ == DiskDirection::read ? row->sectorsRead : row->sectorsWritten;
      if (disk.known) {
        sectors += SectorDelta(disk.sectors, count);
        any = true;
      }
      disk.sectors = count;
      disk.known = true;
    }
    const bool hadBaseline = hasBaseline_;
    const std::uint32_t lastTick = lastTick_;
    hasBaseline_ = true;
    lastTick_ = tickMs;
    if (!hadBaseline || !any) return std::nullopt;
    return SectorsKiBPerSecond(sectors, lastTick, tickMs);
  }

 private:
  struct Disk {
    std::string name;
    std::uint64_t sectors = 0;
    bool known = false;  // `sectors` holds the last reading
  };
  std::shared_ptr<DiskstatsTable> table_;
  DiskDirection direction_;
  std::vector<Disk> disks_;
  bool hasBaseline_ = false;
  std::uint32_t lastTick_ = 0;
};

}  // namespace

std::vector<std::string> FindWholeDisks(const std::string& sys) {
  const std::string root = sys + "/block/";
  std::vector<std::string> disks;
  for (const std::string& name : FolderNames(root))
    if (PathExists(root + name + "/device")) disks.push_back(name);
  return disks;
}

DiskstatsTable::DiskstatsTable(std::string path, std::vector<std::string> disks)
    : file_(std::make_unique<ProcTextFile>(std::move(path), kDiskstatsLimit)), disks_(std::move(disks)) {}

DiskstatsTable::~DiskstatsTable() = default;

const std::vector<DiskstatsRow>* DiskstatsTable::RowsAt(std::uint32_t tickMs) {
  if (readAt_ != tickMs) {
    const auto text = file_->Read();
    readable_ = text.has_value();
    // The rows view the file's buffer, which stays until the next read.
    if (readable_) ParseDiskstats(*text, rows_, disks_);
    readAt_ = tickMs;
  }
  return readable_ ? &rows_ : nullptr;
}

std::shared_ptr<DiskstatsTable> OpenDiskstats(const std::string& proc, const std::string& sys) {
  const std::string path = proc + "/diskstats";
  if (!PathExists(path)) return nullptr;
  std::vector<std::string> disks = FindWholeDisks(sys);
  if (disks.empty()) return nullptr;
  return std::make_shared<DiskstatsTable>(path, std::move(disks));
}

std::unique_ptr<SensorReader> OpenDiskRate(std::shared_ptr<DiskstatsTable> table, DiskDirection direction) {
  if (table == nullptr) return nullptr;
  return std::make_unique<DiskRateReader>(std::move(table), direction);
}

}  // namespace kesto::proc
