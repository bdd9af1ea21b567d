/*
 * Builds sensor readers over /proc. The load average and the uptime are AttributeReaders that pair
 * a file path with a function turning the file's text into a number. The process count is its own
 * reader, which keeps the /proc folder open and counts its numeric entries again on each Read.
 * Each opener returns nullptr when its file or folder is absent, so no reader is made for a
 * missing source.
 */
#include "probes/linux/proc_sensors.h"

#include <dirent.h>

#include "probes/linux/attribute_reader.h"
#include "probes/linux/sensor_text.h"
#include "probes/linux/sys_folder.h"

namespace kesto::proc {
namespace {

constexpr double kSecondsPerHour = 3600.0;

// A process folder's name is all digits, so "1234" counts while "self" or an empty name does not.
bool IsProcessName(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

class ProcessCountReader final : public SensorReader {
 public:
  explicit ProcessCountReader(DIR* dir) : dir_(dir) {}
  // The reader owns the handle OpenProcessCount opened and closes it once here; copying is deleted
  // so no second close can happen.
  ~ProcessCountReader() override { ::closedir(dir_); }
  ProcessCountReader(const ProcessCountReader&) = delete;
  ProcessCountReader& operator=(const ProcessCountReader&) = delete;

  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    // Rewinding makes the next listing fresh: processes that started or
    // ended since are seen.
    ::rewinddir(dir_);
    std::uint64_t count = 0;
    while (const dirent* entry = ::readdir(dir_)) {
      // A process is a folder; file systems that do not tell an entry's
      // type (DT_UNKNOWN) are taken by the name alone.
      if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
      if (IsProcessName(entry->d_name)) ++count;
    }
    return static_cast<double>(count);
  }

 private:
  DIR* dir_;
};

}  // namespace

std::unique_ptr<SensorReader> OpenLoadAverage(const std::string& proc, int field, std::optional<std::uint32_t> cpus) {
  const std::string path = proc + "/loadavg";
  if (!PathExists(path)) return nullptr;
  std::optional<double> fullScale;
  // A CPU count of 0 is treated like an unknown one, leaving the full scale unset rather than
  // dividing by zero.
  if (cpus && *cpus > 0) fullScale = static_cast<double>(*cpus);
  return std::make_unique<AttributeReader>(
      path, [field](std::string_view text) { return ParseLoadAverage(text, field); }, fullScale);
}

std::unique_ptr<SensorReader> OpenUptimeHours(const std::string& proc) {
  const std::string path = proc + "/uptime";
  if (!PathExists(path)) return nullptr;
  return std::make_unique<AttributeReader>(path, [](std::string_view text) -> std::optional<double> {
    const auto seconds = ParseUptimeSeconds(text);
    if (!seconds) return std::nullopt;
    // For example, 7200 seconds since boot reads as 2 hours.
    return *seconds / kSecondsPerHour;
  });
}

std::unique_ptr<SensorReader> OpenProcessCount(const std::string& proc) {
  DIR* dir = ::opendir(proc.c_str());
  if (dir == nullptr) return nullptr;
  return std::make_unique<ProcessCountReader>(dir);
}

}  // namespace kesto::proc
