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
  // The left and top edges of the monitor the window is on: 0 for the
  // first, the monitor's own place in the desktop for any other.
  int screenLeft = 0;
  int screenTop = 0;
};

// Adjusts `proposed` in place: left and top snap to the monitor's own left
// and top edges (under a panel there), right and bottom to the edges of
// `area`. The edges are tried in
// the order left, top, right, bottom on the rectangle changed so far, so
// right wins over left and bottom over top. `reported` is called once per
// edge snapped to. Returns whether any edge snapped.
bool ApplyDockRules(DockRect& proposed, int formWidth, int formHeight, const DockRect& area, const DockRules& rules,
                    const std::function<void(TScreenEdge)>& reported);

}  // namespace kesto
