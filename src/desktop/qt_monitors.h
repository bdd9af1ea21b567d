#pragma once
// The monitors as Qt's screens describe them. On X11 a screen's available
// geometry is the work area the window manager publishes (_NET_WORKAREA),
// cut to that monitor.
#include <vector>

#include "desktop/monitor_fit.h"

namespace kesto {

std::vector<MonitorArea> QtMonitors();

}  // namespace kesto
