#pragma once
// The battery's charge and whether the machine runs on mains, from
// /sys/class/power_supply. The supplies are sorted out once, when the sensor
// is opened: the system's batteries (not a mouse's or a headset's, whose
// scope is "Device"), and the mains adapters.
#include <memory>
#include <string>

#include "probes/sensor_source.h"

namespace kesto::proc {

// Percent of charge (full scale 100), over every system battery; nullptr
// when the machine has none.
std::unique_ptr<SensorReader> OpenBattery(const std::string& sys);

// 1 while a mains adapter is online, else 0 (full scale 1); nullptr when the
// machine has neither a mains adapter nor a battery.
std::unique_ptr<SensorReader> OpenAc(const std::string& sys);

}  // namespace kesto::proc
