/*
 * Snaps a dragged window's rectangle to nearby work-area or monitor edges, keeping its size.
 */
#include "desktop/dock_rules.h"

#include <optional>

namespace kesto {

namespace {
bool Near(int value, int target, int distance) {
  // In 64 bits: a window dragged far off must not wrap round.
  const long long v = value, t = target, d = distance;
  // For value 5, target 0 and distance 10: -10 <= 5 <= 10, so the value is near.
  return t - d <= v && v <= t + d;
}

// The edge `value` snaps to: the work area's, else the monitor's.
std::optional<int> Target(int value, int work, int monitor, int distance) {
  if (Near(value, work, distance)) return work;
  if (Near(value, monitor, distance)) return monitor;
  return std::nullopt;
}
}  // namespace

bool ApplyDockRules(DockRect& r, int formWidth, int formHeight, const DockRect& monitor, const DockRect& work,
                    const DockRules& rules, const std::function<void(TScreenEdge)>& reported) {
  bool docked = false;
  // Every snapped edge is reported, so one call may report two or more edges.
  auto snapped = [&](TScreenEdge edge) {
    docked = true;
    if (reported) reported(edge);
  };
  const int d = rules.dockDistance;
  const auto dockable = [&](TScreenEdge edge) { return Contains(rules.dockableTo, edge); };
  if (const auto x = Target(r.left, work.left, monitor.left, d); x && dockable(TScreenEdge::seLeft)) {
    r.left = *x;
    // Moving keeps the width: left 5 snapped to 0 with width 300 gives right 300.
    r.right = *x + formWidth;
    snapped(TScreenEdge::seLeft);
  }
  if (const auto y = Target(r.top, work.top, monitor.top, d); y && dockable(TScreenEdge::seTop)) {
    r.top = *y;
    r.bottom = *y + formHeight;
    snapped(TScreenEdge::seTop);
  }
  if (const auto x = Target(r.right, work.right, monitor.right, d); x && dockable(TScreenEdge::seRight)) {
    r.right = *x;
    // Checked after left on the updated rectangle, so a right snap overrides an earlier left one.
    r.left = *x - formWidth;
    snapped(TScreenEdge::seRight);
  }
  if (const auto y = Target(r.bottom, work.bottom, monitor.bottom, d); y && dockable(TScreenEdge::seBottom)) {
    r.bottom = *y;
    r.top = *y - formHeight;
    snapped(TScreenEdge::seBottom);
  }
  return docked;
}

}  // namespace kesto
