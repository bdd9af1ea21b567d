/*
 * Qt's stacking hooks, and the monitors used for placing windows.
 */
#include <QWindow>

#include "desktop/qt_monitors.h"
#include "desktop/window_stacking.h"

namespace kesto {

void QtWindowStacking::SetAlwaysOnTop(QWidget& window, bool on) {
  // A window that has no native window yet is left unchanged.
  if (QWindow* native = window.windowHandle()) native->setFlag(Qt::WindowStaysOnTopHint, on);
}

std::vector<MonitorArea> MonitorsOf(const WindowStacking& stacking) {
  // An engaged list is returned even when empty; only a disengaged one falls back to Qt.
  if (std::optional<std::vector<MonitorArea>> known = stacking.Monitors()) return std::move(*known);
  return QtMonitors();
}

}  // namespace kesto
