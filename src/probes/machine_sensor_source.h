#pragma once
// The sensors the gadget's own probes measure: each logical CPU's usage
// ("cpu3"), from the system probe's reading of the total, and a named
// interface's speeds ("net_in:eth0"), from the network monitor's table.
// Every other sensor is opened by the source given for them.
#include <memory>

#include "probes/sensor_source.h"

namespace kesto {

class TNetworkMonitor;
class TSystemProbe;

class MachineSensorSource final : public SensorSource {
 public:
  // The probe and the monitor must outlive every reader opened here: a
  // reader holds its want on them until it is destroyed. `others` may be
  // null (then only the CPUs and interfaces are served).
  MachineSensorSource(TSystemProbe& probe, TNetworkMonitor& network, std::unique_ptr<SensorSource> others);
  ~MachineSensorSource() override;
  MachineSensorSource(const MachineSensorSource&) = delete;
  MachineSensorSource& operator=(const MachineSensorSource&) = delete;

  // A CPU beyond the ones the machine is configured for gives no reader;
  // one that is merely offline gives a reader that reads nothing until it
  // comes online. A named interface always gives a reader (interfaces come
  // and go: a USB modem, a VPN); it reads nothing while there is none of
  // that name. An interface sensor without a name gives none.
  std::unique_ptr<SensorReader> Open(const SensorName& name) override;

 private:
  TSystemProbe& probe_;
  TNetworkMonitor& network_;
  std::unique_ptr<SensorSource> others_;
};

}  // namespace kesto
