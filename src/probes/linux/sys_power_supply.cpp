/*
 * Finds the machine's batteries and mains adapters under class/power_supply once, then builds
 * readers that reread their attribute files on each refresh. FindSupplies sorts each folder by its
 * type file into the battery or mains list, passing over device-scope and absent batteries and
 * mains without an online file. BatteryReader keeps a BatteryFiles set and a BatteryReading slot
 * per battery and hands all the readings to BatteryPercent; AcReader reports 1 when any adapter
 * reads online. OpenBattery and OpenAc each run their own search.
 */
#include "probes/linux/sys_power_supply.h"

#include <memory>
#include <vector>

#include "probes/linux/proc_file.h"
#include "probes/linux/sensor_text.h"
#include "probes/linux/sys_folder.h"
#include "probes/sensor_arithmetic.h"

namespace kesto::proc {
namespace {

constexpr std::size_t kAttributeLimit = 4096;

struct Supplies {
  std::vector<std::string> batteries;  // folders, with a trailing '/'
  std::vector<std::string> mains;
};

Supplies FindSupplies(const std::string& sys) {
  const std::string root = sys + "/class/power_supply/";
  Supplies supplies;
  for (const std::string& name : FolderNames(root)) {
    const std::string folder = root + name + "/";
    const auto type = ReadAttribute(folder + "type");
    if (!type) continue;
    if (*type == "Mains") {
      // A mains folder without an online file is not kept, since AcReader would have nothing to
      // read from it.
      if (PathExists(folder + "online")) supplies.mains.push_back(folder);
      continue;
    }
    if (*type != "Battery") continue;
    // A wireless mouse's or keyboard's battery tells its scope; the
    // machine's own says "System" or nothing.
    if (ReadAttribute(folder + "scope").value_or("") == "Device") continue;
    // An empty battery bay: the folder stays, with present 0.
    if (ReadAttribute(folder + "present").value_or("1") == "0") continue;
    // Folders arrive in FolderNames' sorted order, so BAT0 is kept before BAT1, and that order is
    // the order of the readings.
    supplies.batteries.push_back(folder);
  }
  return supplies;
}

// One attribute of a supply, opened once; missing when the file was not there
// at the start.
class OptionalAttribute {
 public:
  // Existence is checked only here: a file that appears later is never read, and one that vanishes
  // later makes Read give nothing.
  explicit OptionalAttribute(const std::string& path) {
    if (PathExists(path)) file_ = std::make_unique<ProcTextFile>(path, kAttributeLimit);
  }
  std::optional<double> Read() {
    if (!file_) return std::nullopt;
    const auto text = file_->Read();
    if (!text) return std::nullopt;
    const auto value = ParseAttributeInteger(*text);
    // Text that is not one whole number gives nothing; the integer is returned as a double without
    // any scaling.
    if (!value) return std::nullopt;
    return static_cast<double>(*value);
  }

 private:
  std::unique_ptr<ProcTextFile> file_;
};

struct BatteryFiles {
  explicit BatteryFiles(const std::string& folder)
      : capacity(folder + "capacity"),
        energyNow(folder + "energy_now"),
        energyFull(folder + "energy_full"),
        chargeNow(folder + "charge_now"),
        chargeFull(folder + "charge_full") {}
  // All five attributes are set up for every battery; the ones whose files are absent simply read
  // as nothing.
  OptionalAttribute capacity, energyNow, energyFull, chargeNow, chargeFull;
};

class BatteryReader final : public SensorReader {
 public:
  explicit BatteryReader(const std::vector<std::string>& folders) {
    batteries_.reserve(folders.size());
    for (const std::string& folder : folders) batteries_.emplace_back(folder);
    // One reading slot per battery, kept across reads so that Read fills them in place.
    readings_.resize(batteries_.size());
  }

  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    // One battery: its capacity alone, which the driver already computed;
    // the energies only when it tells no capacity.
    if (batteries_.size() == 1) {
      if (const auto capacity = batteries_.front().capacity.Read()) {
        // Resetting the slot clears energy and charge values left there by an earlier read that
        // went down the full path.
        readings_.front() = BatteryReading{};
        readings_.front().capacity = capacity;
        return BatteryPercent(readings_);
      }
    }
    // Reached with several batteries, or with one whose capacity could not be read; every
    // attribute is reread each time.
    for (std::size_t i = 0; i < batteries_.size(); ++i) {
      BatteryFiles& files = batteries_[i];
      BatteryReading& reading = readings_[i];
      reading.capacity = files.capacity.Read();
      reading.energyNow = files.energyNow.Read();
      reading.energyFull = files.energyFull.Read();
      reading.chargeNow = files.chargeNow.Read();
      reading.chargeFull = files.chargeFull.Read();
    }
    return BatteryPercent(readings_);
  }
  std::optional<double> FullScale() const override { return 100.0; }

 private:
  std::vector<BatteryFiles> batteries_;
  std::vector<BatteryReading> readings_;
};

class AcReader final : public SensorReader {
 public:
  explicit AcReader(const std::vector<std::string>& mains) {
    online_.reserve(mains.size());
    for (const std::string& folder : mains)
      online_.push_back(std::make_unique<ProcTextFile>(folder + "online", kAttributeLimit));
  }

  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    // With no mains adapter at all, a machine with a battery runs on it.
    if (online_.empty()) return 0.0;
    bool known = false;
    for (const auto& file : online_) {
      const auto text = file->Read();
      const auto online = text ? ParseAttributeInteger(*text) : std::nullopt;
      if (!online) continue;
      // Any adapter reading nonzero wins at once; 0 needs at least one adapter whose online file
      // parsed, otherwise the result is nothing.
      if (*online != 0) return 1.0;
      known = true;
    }
    if (!known) return std::nullopt;
    return 0.0;
  }
  std::optional<double> FullScale() const override { return 1.0; }

 private:
  std::vector<std::unique_ptr<ProcTextFile>> online_;
};

}  // namespace

std::unique_ptr<SensorReader> OpenBattery(const std::string& sys) {
  const Supplies supplies = FindSupplies(sys);
  if (supplies.batteries.empty()) return nullptr;
  return std::make_unique<BatteryReader>(supplies.batteries);
}

std::unique_ptr<SensorReader> OpenAc(const std::string& sys) {
  const Supplies supplies = FindSupplies(sys);
  // A machine with neither batteries nor adapters gets no AC sensor; one with a battery but no
  // adapter gets a reader that always gives 0.
  if (supplies.batteries.empty() && supplies.mains.empty()) return nullptr;
  return std::make_unique<AcReader>(supplies.mains);
}

}  // namespace kesto::proc
