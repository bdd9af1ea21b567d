/*
 * Serves each CPU's usage and a named interface's speeds from the system probe and the network
 * monitor, and hands every other sensor kind to the source given for them. Each reader adds a want
 * in its constructor and releases it in its destructor, so the probe or monitor measures only
 * while some reader exists. Copying is deleted so that one want is never released twice.
 */
#include "probes/machine_sensor_source.h"

#include <string>

#include "probes/network_monitor.h"
#include "probes/system_probe.h"

namespace kesto {
namespace {

// One CPU's usage; its want keeps the probe measuring every CPU.
class CoreUsageReader final : public SensorReader {
 public:
  CoreUsageReader(TSystemProbe& probe, std::uint32_t core) : probe_(probe), core_(core) { probe_.AddCoreUsageWant(); }
  ~CoreUsageReader() override { probe_.ReleaseCoreUsageWant(); }
  CoreUsageReader(const CoreUsageReader&) = delete;
  CoreUsageReader& operator=(const CoreUsageReader&) = delete;

  // Passes on the probe's empty result as "nothing" rather than a zero usage.
  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    const std::optional<std::int32_t> usage = probe_.CoreUsage(core_);
    if (!usage) return std::nullopt;
    return static_cast<double>(*usage);
  }
  std::optional<double> FullScale() const override { return 100.0; }

 private:
  TSystemProbe& probe_;
  std::uint32_t core_;
};

// One direction of a named interface's speed; the network monitor measures
// the interface while a reader of either direction wants it.
class InterfaceSpeedReader final : public SensorReader {
 public:
  InterfaceSpeedReader(TNetworkMonitor& network, std::string name, bool in)
      : network_(network), name_(std::move(name)), in_(in) {
    network_.AddInterfaceWant(name_);
  }
  ~InterfaceSpeedReader() override { network_.ReleaseInterfaceWant(name_); }
  InterfaceSpeedReader(const InterfaceSpeedReader&) = delete;
  InterfaceSpeedReader& operator=(const InterfaceSpeedReader&) = delete;

  std::optional<double> Read(std::uint32_t /*tickMs*/) override {
    // Each call looks the name up again, so a reader opened before its interface appears starts
    // reading once the monitor has measured it.
    return in_ ? network_.InterfaceInSpeed(name_) : network_.InterfaceOutSpeed(name_);
  }

 private:
  TNetworkMonitor& network_;
  std::string name_;
  bool in_;
};

}  // namespace

MachineSensorSource::MachineSensorSource(TSystemProbe& probe, TNetworkMonitor& network,
                                         std::unique_ptr<SensorSource> others)
    : probe_(probe), network_(network), others_(std::move(others)) {}

MachineSensorSource::~MachineSensorSource() = default;

std::unique_ptr<SensorReader> MachineSensorSource::Open(const SensorName& name) {
  switch (name.kind) {
    case SensorKind::cpuCore: {
      const std::optional<std::uint32_t> cores = probe_.ConfiguredCoreCount();
      // With 8 configured cores, core 8 is refused and core 7 is served; when the count is
      // unknown, only kMaxSensorCore bounds the number.
      if (name.core > kMaxSensorCore || (cores && name.core >= *cores)) return nullptr;
      return std::make_unique<CoreUsageReader>(probe_, name.core);
    }
    case SensorKind::netIn:
    case SensorKind::netOut:
      if (name.argument.empty()) return nullptr;
      return std::make_unique<InterfaceSpeedReader>(network_, name.argument, name.kind == SensorKind::netIn);
    // With no other source, every remaining kind gives no reader.
    default: return others_ ? others_->Open(name) : nullptr;
  }
}

}  // namespace kesto
