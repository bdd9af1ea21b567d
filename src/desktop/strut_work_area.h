#pragma once
// A monitor's work area from the panels' reserved strips. On X11 each panel
// (a dock window) reserves a strip along one edge of the whole screen
// (_NET_WM_STRUT_PARTIAL); the window manager publishes one work area for
// all monitors together (_NET_WORKAREA), which with several monitors is
// none of theirs, and Qt then gives each monitor's whole area as its
// available one. The strips give each monitor's own.
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <vector>

namespace kesto {

// left, right, top, bottom, then the start and end of each strip along its
// edge (left_start_y, left_end_y, right_start_y, right_end_y, top_start_x,
// top_end_x, bottom_start_x, bottom_end_x): as the property holds them.
using StrutPartial = std::array<std::uint32_t, 12>;

// `monitor` less the strips that reach into it from its edges, in a screen
// of `screen` size. The whole monitor when the strips would leave nothing.
QRect WorkAreaFromStruts(const QRect& monitor, QSize screen, const std::vector<StrutPartial>& struts);

}  // namespace kesto
