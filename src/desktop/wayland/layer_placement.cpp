#include "desktop/wayland/layer_placement.h"

#include <algorithm>
#include <limits>

#include "desktop/monitor_fit.h"

namespace kesto::wayland {
namespace {

// Squared distance from `point` to the nearest pixel of `area`, in double:
// settings may hold any int, whose square sums overflow 64 bits.
double Distance(const QRect& area, QPoint point) {
  const auto axis = [](double v, double low, double high) {
    if (v < low) return low - v;
    if (v > high) return v - high;
    return 0.0;
  };
  const double dx = axis(point.x(), area.left(), area.right());
  const double dy = axis(point.y(), area.top(), area.bottom());
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<std::size_t> OutputAt(const std::vector<QRect>& outputs, QPoint point) {
  std::optional<std::size_t> nearest;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].isEmpty()) continue;
    const double distance = Distance(outputs[i], point);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

std::optional<LayerPlace> PlaceWindow(const std::vector<QRect>& outputs, QPoint position, QSize size) {
  // The same rule as on X11, with the output as its own work area: a
  // client learns nothing of the panels' reserved zones.
  std::vector<MonitorArea> monitors;
  monitors.reserve(outputs.size());
  for (const QRect& output : outputs) monitors.push_back({output, output});
  const QRect rect = WindowRect(position, size);
  const std::optional<std::size_t> index = MonitorFor(monitors, rect);
  if (!index) return std::nullopt;
  const QRect& area = outputs[*index];
  const QPoint at = KeptOnAMonitor(monitors, rect).value_or(position);
  return LayerPlace{*index, at - area.topLeft(), at};
}

}  // namespace kesto::wayland
