#include "desktop/monitor_fit.h"

#include <algorithm>
#include <limits>

namespace kesto {
namespace {

// Distances and areas in double: settings may hold any int, whose squares
// and products overflow even 64 bits.
double Gap(double low, double high, double otherLow, double otherHigh) {
  if (high < otherLow) return otherLow - high;
  if (otherHigh < low) return low - otherHigh;
  return 0.0;
}

// The square of the shortest distance between two rectangles (0 when they
// touch or overlap). Edges are taken as right = left + width, so a window
// that ends where a monitor begins is at distance 0.
double DistanceSquared(const QRect& a, const QRect& b) {
  const double dx = Gap(double(a.x()), double(a.x()) + a.width(), double(b.x()), double(b.x()) + b.width());
  const double dy = Gap(double(a.y()), double(a.y()) + a.height(), double(b.y()), double(b.y()) + b.height());
  return dx * dx + dy * dy;
}

double Overlap(const QRect& a, const QRect& b) {
  const double w = std::min(double(a.x()) + a.width(), double(b.x()) + b.width()) - std::max<double>(a.x(), b.x());
  const double h = std::min(double(a.y()) + a.height(), double(b.y()) + b.height()) - std::max<double>(a.y(), b.y());
  return w > 0 && h > 0 ? w * h : 0.0;
}

bool Holds(const QRect& area, const QRect& rect) {
  return double(rect.x()) >= area.x() && double(rect.y()) >= area.y() &&
         double(rect.x()) + rect.width() <= double(area.x()) + area.width() &&
         double(rect.y()) + rect.height() <= double(area.y()) + area.height();
}

}  // namespace

std::optional<std::size_t> MonitorFor(const std::vector<MonitorArea>& monitors, const QRect& rect) {
  std::optional<std::size_t> best;
  double bestOverlap = 0.0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const QRect& area = monitors[i].geometry;
    if (area.isEmpty()) continue;
    if (Holds(area, rect)) return i;
    const double overlap = Overlap(area, rect);
    if (overlap > bestOverlap) {
      best = i;
      bestOverlap = overlap;
      bestDistance = 0.0;
    } else if (bestOverlap == 0.0 && overlap == 0.0) {
      const double distance = DistanceSquared(area, rect);
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
  }
  return best;
}

bool FullyOnAMonitor(const std::vector<MonitorArea>& monitors, const QRect& rect) {
  return std::any_of(monitors.begin(), monitors.end(), [&](const MonitorArea& monitor) {
    return !monitor.geometry.isEmpty() && Holds(monitor.geometry, rect);
  });
}

QRect WindowRect(QPoint at, QSize size) {
  const auto axis = [](int value, int length) {
    const int room = std::numeric_limits<int>::max() - std::max(length, 0);
    return std::min(value, room);
  };
  return QRect(QPoint(axis(at.x(), size.width()), axis(at.y(), size.height())), size);
}

QPoint MovedInto(const QRect& area, const QRect& rect) {
  // In 64 bits: a saved place far off plus the window's size may pass INT_MAX.
  const auto axis = [](long long at, long long size, long long low, long long length) {
    const long long high = std::max(low, low + length - size);
    return static_cast<int>(std::clamp(at, low, high));
  };
  return {axis(rect.x(), rect.width(), area.x(), area.width()), axis(rect.y(), rect.height(), area.y(), area.height())};
}

std::optional<QPoint> KeptOnAMonitor(const std::vector<MonitorArea>& monitors, const QRect& rect) {
  const std::optional<std::size_t> index = MonitorFor(monitors, rect);
  if (!index) return std::nullopt;
  const MonitorArea& monitor = monitors[*index];
  if (Holds(monitor.geometry, rect)) return rect.topLeft();
  // Into the part panels leave free: a window moved under a panel would be
  // as lost as one on no monitor.
  const QRect work = monitor.workArea.isEmpty() ? monitor.geometry : monitor.workArea.intersected(monitor.geometry);
  return MovedInto(work.isEmpty() ? monitor.geometry : work, rect);
}

}  // namespace kesto
