#pragma once
// Temperatures from /sys/class/hwmon and /sys/class/thermal. Only the chips'
// names and their sensors' labels are read while looking (static texts the
// driver keeps); a sensor's value is read only once it is chosen, since some
// chips (drives) answer a value read with a command to the device.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "probes/sensor_source.h"

namespace kesto::proc {

// The file holding the CPU package's temperature in millidegrees: coretemp's
// "Package id 0" (else its first "Package ..."), k10temp's "Tctl", else its
// "Tdie", else its unlabelled temp1; failing those, the first thermal zone
// of a CPU type. Nothing when the machine shows none.
std::optional<std::string> FindCpuTemperatureFile(const std::string& sys);

// The file of the hwmon sensor whose label is `label`, in any letter case,
// on any chip (the lowest-numbered chip and sensor first).
std::optional<std::string> FindLabelledTemperatureFile(const std::string& sys, std::string_view label);

// A reader of degrees Celsius (full scale 100) for the CPU package when
// `label` is empty, else for the labelled sensor; nullptr when not found.
std::unique_ptr<SensorReader> OpenTemperature(const std::string& sys, std::string_view label);

// Degrees Celsius from a millidegree attribute.
std::optional<double> ParseMillidegrees(std::string_view text);

}  // namespace kesto::proc
