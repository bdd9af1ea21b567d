/*
 * Lists every Qt screen as a monitor, with its available geometry as the work area.
 */
#include "desktop/qt_monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace kesto {

std::vector<MonitorArea> QtMonitors() {
  std::vector<MonitorArea> monitors;
  for (const QScreen* screen : QGuiApplication::screens())
    monitors.push_back({screen->geometry(), screen->availableGeometry()});
  return monitors;
}

}  // namespace kesto
