// Placeholder until the platform's sensor readers arrive.
#include "probes/sensor_source.h"

namespace kesto {
namespace {
class NoSensors final : public SensorSource {
 public:
  std::unique_ptr<SensorReader> Open(const SensorName&) override { return nullptr; }
};
}  // namespace
std::unique_ptr<SensorSource> CreatePlatformSensorSource() { return std::make_unique<NoSensors>(); }
}  // namespace kesto
