#include "desktop/wayland/layer_placement.h"

#include <algorithm>
#include <limits>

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
  const std::optional<std::size_t> index = OutputAt(outputs, position);
  if (!index) return std::nullopt;
  const QRect& area = outputs[*index];
  QPoint at = position;
  if (!area.contains(position)) {
    // Onto the output, the whole window where it fits, else its top-left.
    const int right = std::max(area.left(), area.left() + area.width() - size.width());
    const int bottom = std::max(area.top(), area.top() + area.height() - size.height());
    at = QPoint(std::clamp(position.x(), area.left(), right), std::clamp(position.y(), area.top(), bottom));
  }
  return LayerPlace{*index, at - area.topLeft(), at};
}

}  // namespace kesto::wayland
