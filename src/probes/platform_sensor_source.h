#pragma once
// The sensor source of the platform the program was built for.
#include <memory>

#include "probes/sensor_source.h"

namespace kesto {

std::unique_ptr<SensorSource> CreatePlatformSensorSource();

}  // namespace kesto
