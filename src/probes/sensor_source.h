#pragma once
// The seam between the sensors and the platform. A reader is opened once
// per sensor, when a skin or the tray first shows it; a sensor the machine
// lacks gives no reader, and is not looked for again.
#include <cstdint>
#include <memory>
#include <optional>

#include "probes/sensor_name.h"

namespace kesto {

class SensorReader {
 public:
  virtual ~SensorReader() = default;
  // The value now, in the sensor's unit (sensor_name.h); nothing when it
  // cannot be read this time (a file that went away or turned unreadable).
  // `tickMs` is the monotonic time in milliseconds (32 bits, wrapping), for
  // sensors that are rates; the first read of a rate takes its baseline and
  // gives nothing.
  virtual std::optional<double> Read(std::uint32_t tickMs) = 0;
  // The value a gauge shows as full: the battery's and the disk's 100, the
  // highest frequency, the number of CPUs for a load. Nothing for a sensor
  // with no natural top (rates, counts): the highest value seen is used.
  virtual std::optional<double> FullScale() const { return std::nullopt; }
};

class SensorSource {
 public:
  virtual ~SensorSource() = default;
  // A reader for the sensor, or nullptr when this machine does not have it.
  virtual std::unique_ptr<SensorReader> Open(const SensorName& name) = 0;
};

// The machine's own sensors.
std::unique_ptr<SensorSource> CreatePlatformSensorSource();

}  // namespace kesto
