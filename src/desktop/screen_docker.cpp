/*
 * Docks a window to monitor edges while it is dragged. The constructor accepts only a top-level
 * window without a docker, then becomes its child, which is how Of finds it. Moving picks the
 * monitor under the window at the proposed place and turns the rectangle into edges, with right
 * and bottom one past the last pixel. ApplyDockRules works on those edges, against the monitor and
 * its work area, and they are turned back into the proposed rectangle.
 */
#include "desktop/screen_docker.h"

#include "desktop/component_error.h"
#include "desktop/qt_monitors.h"

namespace kesto {

TScreenDocker::TScreenDocker(QWidget* owner) : owner_(owner) {
  if (!owner || !owner->isWindow()) throw EComponentError("TScreenDocker can only be placed on a TForm.");
  if (Of(owner)) throw EComponentError("Only one instance of TScreenDocker is allowed per form.");
  // Parenting comes after both checks, so a throw leaves no docker behind, and Of did not see this
  // one while checking.
  setParent(owner);
}

TScreenDocker* TScreenDocker::Of(const QWidget* window) {
  return window ? window->findChild<TScreenDocker*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

std::string TScreenDocker::About() const { return "TScreenDocker 1.0 - snaps a window to the screen edges"; }

std::optional<MonitorArea> TScreenDocker::MonitorUnder(const QRect& rect) const {
  std::vector<MonitorArea> monitors;
  if (Monitors) monitors = Monitors();
  // An empty list from Monitors counts as unset.
  if (monitors.empty()) monitors = QtMonitors();
  const std::optional<std::size_t> index = MonitorFor(monitors, rect);
  if (!index) return std::nullopt;
  MonitorArea monitor = monitors[*index];
  // A work area that reaches past its monitor is cut to it. One that is empty after the cut, or
  // any one under daScreen, becomes the whole monitor.
  monitor.workArea = monitor.workArea.intersected(monitor.geometry);
  if (DockArea == TDockArea::daScreen || monitor.workArea.isEmpty()) monitor.workArea = monitor.geometry;
  return monitor;
}

bool TScreenDocker::Moving(QRect& proposed) {
  if (!Active) return false;
  // The monitor is chosen with the frame's size placed at the proposed top-left, not with the
  // proposed rectangle's own size.
  const QSize form = owner_->frameGeometry().size();
  const std::optional<MonitorArea> monitor = MonitorUnder(WindowRect(proposed.topLeft(), form));
  if (!monitor) return false;
  const auto edges = [](const QRect& q) {
    return DockRect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  };
  DockRect r = edges(proposed);
  const DockRules rules{DockableTo, DockDistance};
  const bool docked = ApplyDockRules(r, form.width(), form.height(), edges(monitor->geometry), edges(monitor->workArea),
                                     rules, [this](TScreenEdge edge) {
                                       // The handler gets its own copy: what it does to the edge changes nothing.
                                       if (OnDocked) OnDocked(this, edge);
                                     });
  // For example, edges {100, 50, 300, 150} become the QRect from (100, 50) to (299, 149): 200 by
  // 100, as before.
  proposed = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  return docked;
}

}  // namespace kesto
