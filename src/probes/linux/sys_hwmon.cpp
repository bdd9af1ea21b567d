#include "probes/linux/sys_hwmon.h"

#include <array>
#include <vector>

#include "probes/linux/attribute_reader.h"
#include "probes/linux/sensor_text.h"
#include "probes/linux/sys_folder.h"
#include "text/text_util.h"

namespace kesto::proc {
namespace {

constexpr double kTemperatureFullScale = 100;

// Thermal zone types of a CPU: Intel's package sensor, and the names device
// trees give the SoC's zone (Raspberry Pi "cpu-thermal", Rockchip and
// Allwinner boards "cpu-thermal"/"cpu_thermal", some "soc-thermal").
constexpr std::array<std::string_view, 7> kCpuZoneTypes = {"x86_pkg_temp", "cpu",         "cpu-thermal", "cpu_thermal",
                                                           "cpu0-thermal", "soc-thermal", "soc_thermal"};

struct Sensor {
  std::string input;  // the tempN_input path
  std::string label;  // its tempN_label, or empty
};

struct Chip {
  std::string name;
  std::vector<Sensor> sensors;
};

// Every hwmon chip with its temperature sensors, in the order of the chips'
// and the sensors' numbers.
std::vector<Chip> HwmonChips(const std::string& sys) {
  const std::string root = sys + "/class/hwmon/";
  std::vector<Chip> chips;
  for (const NumberedEntry& entry : NumberedEntries(root, "hwmon")) {
    const std::string folder = root + entry.name + "/";
    Chip chip;
    chip.name = ReadAttribute(folder + "name").value_or("");
    for (const NumberedEntry& input : NumberedEntries(folder, "temp", "_input")) {
      const std::string label = "temp" + std::to_string(input.number) + "_label";
      chip.sensors.push_back({folder + input.name, ReadAttribute(folder + label).value_or("")});
    }
    chips.push_back(std::move(chip));
  }
  return chips;
}

std::optional<std::string> FromChips(const std::vector<Chip>& chips, std::string_view chipName,
                                     bool (*wanted)(std::string_view label)) {
  for (const Chip& chip : chips) {
    if (chip.name != chipName) continue;
    for (const Sensor& sensor : chip.sensors)
      if (wanted(sensor.label)) return sensor.input;
  }
  return std::nullopt;
}

std::optional<std::string> FromThermalZones(const std::string& sys) {
  const std::string root = sys + "/class/thermal/";
  for (const NumberedEntry& zone : NumberedEntries(root, "thermal_zone")) {
    const std::string folder = root + zone.name + "/";
    const auto type = ReadAttribute(folder + "type");
    if (!type) continue;
    for (const std::string_view cpuType : kCpuZoneTypes)
      if (*type == cpuType && PathExists(folder + "temp")) return folder + "temp";
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> ParseMillidegrees(std::string_view text) {
  const auto millidegrees = ParseAttributeInteger(text);
  if (!millidegrees) return std::nullopt;
  return static_cast<double>(*millidegrees) / 1000.0;
}

std::optional<std::string> FindCpuTemperatureFile(const std::string& sys) {
  const std::vector<Chip> chips = HwmonChips(sys);
  // Intel: one coretemp chip per socket; the first socket's package.
  if (auto file = FromChips(chips, "coretemp", [](std::string_view l) { return l == "Package id 0"; })) return file;
  if (auto file = FromChips(chips, "coretemp", [](std::string_view l) { return l.starts_with("Package"); }))
    return file;
  // AMD: Tctl is the control temperature the fans follow; older Zen chips
  // label it Tdie only, and kernels before 4.15 label nothing.
  if (auto file = FromChips(chips, "k10temp", [](std::string_view l) { return l == "Tctl"; })) return file;
  if (auto file = FromChips(chips, "k10temp", [](std::string_view l) { return l == "Tdie"; })) return file;
  if (auto file = FromChips(chips, "k10temp", [](std::string_view l) { return l.empty(); })) return file;
  return FromThermalZones(sys);
}

std::optional<std::string> FindLabelledTemperatureFile(const std::string& sys, std::string_view label) {
  if (label.empty()) return std::nullopt;
  for (const Chip& chip : HwmonChips(sys))
    for (const Sensor& sensor : chip.sensors)
      if (EqualsNoCase(sensor.label, label)) return sensor.input;
  return std::nullopt;
}

std::unique_ptr<SensorReader> OpenTemperature(const std::string& sys, std::string_view label) {
  const auto file = label.empty() ? FindCpuTemperatureFile(sys) : FindLabelledTemperatureFile(sys, label);
  if (!file) return nullptr;
  return std::make_unique<AttributeReader>(*file, ParseMillidegrees, kTemperatureFullScale);
}

}  // namespace kesto::proc
