#pragma once
// Where a layer surface goes: the window's place is a point of the desktop
// (the settings keep it so, whichever output it is on), while a layer
// surface is placed by margins from the top-left corner of one output.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace kesto::wayland {

struct LayerPlace {
  std::size_t output = 0;  // index into the areas given
  QPoint margins;          // left and top margins on that output
  QPoint position;         // the window's top-left in the desktop
};

// The output under `point`, else the one nearest to it; none when there are
// no outputs.
std::optional<std::size_t> OutputAt(const std::vector<QRect>& outputs, QPoint point);

// The place of a window of `size` whose top-left is asked at `position`:
// exactly there when the window lies wholly on an output; else wholly on the
// output holding most of it (or the nearest), moved as little as it can be,
// its top-left on the output's when it is larger.
std::optional<LayerPlace> PlaceWindow(const std::vector<QRect>& outputs, QPoint position, QSize size);

}  // namespace kesto::wayland
