#pragma once
// The snapping rules applied to the rectangle a window is being dragged to.
// Rectangles are edge coordinates: right and bottom lie just outside.
#include <cstdint>
#include <functional>

namespace kesto {

enum class TScreenEdge : std::uint8_t { seLeft = 1, seTop = 2, seRight = 4, seBottom = 8 };
using TDockableTo = std::uint8_t;  // a set of TScreenEdge bits
constexpr TDockableTo kAllEdges = 1 | 2 | 4 | 8;
constexpr bool Contains(TDockableTo set, TScreenEdge edge) { return (set & static_cast<std::uint8_t>(edge)) != 0; }

struct DockRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const DockRect&, const DockRect&) = default;
};

struct DockRules {
  TDockableTo dockableTo = kAllEdges;
  int dockDistance = 10;
};

// Adjusts `proposed` in place: each edge snaps to the same edge of the work
// area (the monitor less its panels) when it is within the distance of it,
// else to the monitor's own edge. The work area comes first so that a
// window meant to lie beside a panel does not slide under it; the monitor's
// edge still takes a window pushed under a panel on purpose. The edges are
// tried in the order left, top, right, bottom on the rectangle changed so
// far, so right wins over left and bottom over top. `reported` is called
// once per edge snapped to. Returns whether any edge snapped.
bool ApplyDockRules(DockRect& proposed, int formWidth, int formHeight, const DockRect& monitor,
                    const DockRect& workArea, const DockRules& rules, const std::function<void(TScreenEdge)>& reported);

}  // namespace kesto
