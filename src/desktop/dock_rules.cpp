#include "desktop/dock_rules.h"

namespace kesto {

namespace {
bool Near(int value, int target, int distance) { return target - distance <= value && value <= target + distance; }
}  // namespace

bool ApplyDockRules(DockRect& r, int formWidth, int formHeight, const DockRect& area, const DockRules& rules,
                    const std::function<void(TScreenEdge)>& reported) {
  bool docked = false;
  auto snapped = [&](TScreenEdge edge) {
    docked = true;
    if (reported) reported(edge);
  };
  const int d = rules.dockDistance;
  if (Contains(rules.dockableTo, TScreenEdge::seLeft) && Near(r.left, rules.screenLeft, d)) {
    r.left = rules.screenLeft;
    r.right = rules.screenLeft + formWidth;
    snapped(TScreenEdge::seLeft);
  }
  if (Contains(rules.dockableTo, TScreenEdge::seTop) && Near(r.top, rules.screenTop, d)) {
    r.top = rules.screenTop;
    r.bottom = rules.screenTop + formHeight;
    snapped(TScreenEdge::seTop);
  }
  if (Contains(rules.dockableTo, TScreenEdge::seRight) && Near(r.right, area.right, d)) {
    r.right = area.right;
    r.left = area.right - formWidth;
    snapped(TScreenEdge::seRight);
  }
  if (Contains(rules.dockableTo, TScreenEdge::seBottom) && Near(r.bottom, area.bottom, d)) {
    r.bottom = area.bottom;
    r.top = area.bottom - formHeight;
    snapped(TScreenEdge::seBottom);
  }
  return docked;
}

}  // namespace kesto
